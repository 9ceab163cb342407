#include "platform/win32/ComboBox.h"

#include <algorithm>

#include "platform/win32/WindowObject.h"

namespace platform {
namespace {

// Case folding of Windows-1252 letters: A-Z and the accented capitals
// 0xC0-0xDE (0xD7, the multiplication sign, is not a letter).
unsigned char FoldCase(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
  return c;
}

bool LessIgnoringCase(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return FoldCase(static_cast<unsigned char>(x)) < FoldCase(static_cast<unsigned char>(y));
  });
}

}  // namespace

std::vector<std::string> GetComboItems(HWND combo) {
  detail::WindowObject* w = detail::FindWindowObject(combo);
  return w ? w->combo.items : std::vector<std::string>();
}

namespace detail {

LRESULT ComboBoxProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  WindowObject* w = FindWindowObject(hWnd);
  if (w == nullptr) return 0;
  ComboState& c = w->combo;
  const int count = static_cast<int>(c.items.size());
  const int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
  switch (msg) {
    case CB_ADDSTRING: {
      std::string item = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
      auto at = c.items.end();
      if (w->style & CBS_SORT) at = std::upper_bound(c.items.begin(), c.items.end(), item, LessIgnoringCase);
      int position = static_cast<int>(at - c.items.begin());
      c.items.insert(at, std::move(item));
      if (c.curSel >= position) ++c.curSel;
      return position;
    }
    case CB_GETCOUNT:
      return count;
    case CB_GETCURSEL:
      return c.curSel;
    case CB_SETCURSEL:
      if (index < 0 || index >= count) {
        c.curSel = -1;
        if (index < 0) w->text.clear();
        return CB_ERR;
      }
      c.curSel = index;
      w->text = c.items[static_cast<std::size_t>(index)];
      return index;
    case CB_GETLBTEXT:
      if (index < 0 || index >= count) return CB_ERR;
      return CopyTextOut(c.items[static_cast<std::size_t>(index)], reinterpret_cast<LPSTR>(lParam),
                         c.items[static_cast<std::size_t>(index)].size() + 1);
    case CB_GETLBTEXTLEN:
      if (index < 0 || index >= count) return CB_ERR;
      return static_cast<LRESULT>(c.items[static_cast<std::size_t>(index)].size());
    case CB_RESETCONTENT:
      c.items.clear();
      c.curSel = -1;
      w->text.clear();
      return 0;
    default:
      return DefWindowProcA(hWnd, msg, wParam, lParam);
  }
}

}  // namespace detail
}  // namespace platform
