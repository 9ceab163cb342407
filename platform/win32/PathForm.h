// Path texts that Windows does not read as the folder they spell. Ours, the
// same on both systems, so that both refuse the same folders.
//
// - Windows drops the trailing dots and spaces of a path's last name ("sim."
//   and "sim " name the folder "sim") and a trailing dot of the names before
//   it ("sim.\x" is "sim\x"). A name ending in a space before the last is
//   taken as written, but no Windows program makes one: refused as well.
//   "." and ".." are no such names.
// - A path that begins "\\?\" or "\\.\" (or so with slashes) goes past
//   Windows' parsing (literal names, devices): the folder browser cannot
//   select it.
#pragma once

#include <string_view>

namespace platform {

// Why the path (backslashes or slashes as separators) would not name the
// folder as written, in words that follow the name ("has a name ending in a
// dot or a space, ..."), or nullptr when it would.
const char* PathFormProblem(std::string_view path);

}  // namespace platform
