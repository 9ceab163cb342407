// The combo box control: Windows' own (user32), and reading its list back.
#pragma once

#include <string>
#include <vector>

#include <windows.h>

namespace platform {

// The list items of a combo box in list order (empty for a stale handle).
std::vector<std::string> GetComboItems(HWND combo);

}  // namespace platform
