#include "platform/spreadsheet/NativePath.h"

namespace platform::spreadsheet {

std::string NativePath(const std::string& windowsPath) { return windowsPath; }

}  // namespace platform::spreadsheet
