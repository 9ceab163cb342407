/*
 * Passes a Windows path through unchanged, and takes a file name from what follows the last slash
 * or backslash.
 */
#include "platform/spreadsheet/NativePath.h"

namespace platform::spreadsheet {

std::string NativePath(const std::string& windowsPath) { return windowsPath; }

std::string NativeFileName(const std::string& nativePath) {
  const std::size_t separator = nativePath.find_last_of("/\\");
  return separator == std::string::npos ? nativePath : nativePath.substr(separator + 1);
}

}  // namespace platform::spreadsheet
