/*
 * Translates Windows paths through PosixPath and cuts native names down to their last part.
 */
#include "platform/spreadsheet/NativePath.h"

#include "platform/win32/Path.h"

namespace platform::spreadsheet {

std::string NativePath(const std::string& windowsPath) { return PosixPath(windowsPath.c_str()); }

std::string NativeFileName(const std::string& nativePath) {
  const std::size_t separator = nativePath.find_last_of('/');
  // A name ending in '/' gives an empty string.
  return separator == std::string::npos ? nativePath : nativePath.substr(separator + 1);
}

}  // namespace platform::spreadsheet
