// The "ComboBox" window class: CB_* messages on a list of texts (kept sorted,
// case-insensitively, under CBS_SORT) and an edit field that is the window's
// text (WM_SETTEXT / WM_GETTEXT). CB_SETCURSEL also puts the item's text into
// the edit field, CB_RESETCONTENT empties list and edit field, as on Windows.
// Case-insensitive order folds ASCII and Latin-1 letters of the characters as
// the ANSI code page reads them, and orders by UTF-16 unit; Windows' locale
// word sort (which also weighs hyphens and apostrophes) is not reproduced.
#pragma once

#include <string>
#include <vector>

#include "platform/win32/Types.h"

namespace platform {

// The list items of a combo box in list order (empty for a stale handle).
std::vector<std::string> GetComboItems(HWND combo);

// The height in pixels of a drop-down combo box's closed field. The window's
// rectangle, as the dialog template gives it, includes the dropped-down list.
constexpr int kComboFieldHeight = 21;

}  // namespace platform
