#include "platform/win32/ComboBox.h"

namespace platform {

std::vector<std::string> GetComboItems(HWND combo) {
  std::vector<std::string> items;
  const LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    const LRESULT length = SendMessageA(combo, CB_GETLBTEXTLEN, WPARAM(i), 0);
    if (length < 0) return {};
    std::string text(std::size_t(length) + 1, '\0');
    SendMessageA(combo, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text.data()));
    text.resize(std::size_t(length));
    items.push_back(std::move(text));
  }
  return items;
}

}  // namespace platform
