// The name the file system takes for a Windows path in the ANSI code page, as
// the program names its files: on Windows the path itself; on POSIX the
// stand-in's translation (platform::PosixPath, platform/win32/Path.h).
#pragma once

#include <string>

namespace platform::spreadsheet {

std::string NativePath(const std::string& windowsPath);

// The last part of a name the file system takes: after the last '/', on
// Windows after the last '/' or backslash.
std::string NativeFileName(const std::string& nativePath);

}  // namespace platform::spreadsheet
