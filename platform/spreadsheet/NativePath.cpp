#include "platform/spreadsheet/NativePath.h"

#include "platform/win32/Path.h"

namespace platform::spreadsheet {

std::string NativePath(const std::string& windowsPath) { return PosixPath(windowsPath.c_str()); }

}  // namespace platform::spreadsheet
