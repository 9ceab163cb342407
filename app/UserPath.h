// Paths in the batch mode's lines, as this system's users write them.
#pragma once

#include <string>

// The path with this system's separators (platform::ShownPath), a control
// character in a name as an escape (sheet/VisibleText.h), never sent to the
// terminal; its separators stay as they are: Windows' backslashes are not
// doubled.
std::string UserPath(const std::string& path);
