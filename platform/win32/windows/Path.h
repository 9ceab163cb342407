// Windows paths, which on Windows are the file system's own.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Why a folder's path cannot be handed to the program as it is, in words that
// follow the name, or nullptr when it can: with UTF-8 as the ANSI code page,
// bytes that are not UTF-8 would come back from UTF-16 as other characters,
// naming another folder; and Windows would read a name ending in a dot or a
// space, or a "\\?\" or "\\.\" path, as another folder or not at all
// (PathForm.h). Backslashes are separators here, as Windows takes them.
const char* WindowsNameProblem(std::string_view path);

// A path as Windows users write it, for what the program tells them: with
// backslashes, and a separator that joining doubled written once (but the two
// that begin a UNC path), so that "sim/trains.xlsx" and "sim\\\\trains.xlsx"
// are both "sim\\trains.xlsx".
std::string ShownPath(std::string_view path);

}  // namespace platform
