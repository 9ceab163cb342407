/*
 * Keeps a list of ANSI texts and a selection index for each combo box window and answers CB_*
 * messages on them. ComboBoxProc looks up the window object and its ComboData for each message,
 * and reaches the edit field through the window's text. Sorting compares folded UTF-16 copies,
 * while the stored items keep their bytes. GetComboItems copies the same list without a message.
 */
#include "platform/win32/ComboBox.h"

#include <algorithm>

#include "platform/win32/CodePage.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowObject.h"

namespace platform {
namespace {

// Case folding of Latin-1 letters: A-Z and the accented capitals U+00C0 to
// U+00DE (U+00D7, the multiplication sign, is not a letter), on the
// characters of the ANSI code page, so that a UTF-8 and a Windows-1252 "\xC9"
// fold alike.
std::u16string Folded(const std::string& ansi) {
  std::u16string wide(ansi.size(), u'\0');
  // A byte gives at most one UTF-16 unit (a four-byte UTF-8 sequence gives two), so the byte count
  // is room enough and this resize only trims.
  if (!ansi.empty())
    wide.resize(std::size_t(MultiByteToWideChar(CP_ACP, 0, ansi.data(), int(ansi.size()),
                                                reinterpret_cast<LPWSTR>(wide.data()), int(wide.size()))));
  for (char16_t& c : wide)
    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) c = char16_t(c + 32);
  return wide;
}

bool LessIgnoringCase(const std::string& a, const std::string& b) { return Folded(a) < Folded(b); }

// A combo box's own data; the edit field is the window's text.
struct ComboData : detail::WindowData {
  std::vector<std::string> items;
  int curSel = -1;
};

LRESULT ComboBoxProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  detail::WindowObject* w = detail::FindWindowObject(hWnd);
  ComboData* data = detail::ClassData<ComboData>(w);
  if (w == nullptr || data == nullptr) return 0;
  ComboData& c = *data;
  const int count = static_cast<int>(c.items.size());
  const int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
  switch (msg) {
    case CB_ADDSTRING: {
      std::string item = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
      auto at = c.items.end();
      // Equal items go after those already there, so duplicates keep the order in which they were
      // added.
      if (w->style & CBS_SORT) at = std::upper_bound(c.items.begin(), c.items.end(), item, LessIgnoringCase);
      // Taken before the insert, which invalidates the iterator.
      int position = static_cast<int>(at - c.items.begin());
      c.items.insert(at, std::move(item));
      // Keeps the same item selected: with curSel 2, an insert at 1 makes it 3. Without a
      // selection, -1 is below every position and stays.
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
      // The message carries no buffer size, so the caller must have room for CB_GETLBTEXTLEN plus
      // one bytes.
      return detail::CopyTextOut(c.items[static_cast<std::size_t>(index)], reinterpret_cast<LPSTR>(lParam),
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

}  // namespace

std::vector<std::string> GetComboItems(HWND combo) {
  ComboData* c = detail::FindClassData<ComboData>(combo);
  return c ? c->items : std::vector<std::string>();
}

namespace detail {

const WindowClass kComboBoxClass{"ComboBox", &ComboBoxProc, &MakeWindowData<ComboData>};

}  // namespace detail
}  // namespace platform
