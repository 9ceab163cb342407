// Windows paths, which on Windows are the file system's own.
#pragma once

#include <string_view>

namespace platform {

// Why a folder's path cannot be handed to the program as it is, in words that
// follow the name, or nullptr when it can: with UTF-8 as the ANSI code page,
// bytes that are not UTF-8 would come back from UTF-16 as other characters,
// naming another folder; and Windows would read a name ending in a dot or a
// space, or a "\\?\" or "\\.\" path, as another folder or not at all
// (PathForm.h). Backslashes are separators here, as Windows takes them.
const char* WindowsNameProblem(std::string_view path);

}  // namespace platform
