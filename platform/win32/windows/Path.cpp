#include "platform/win32/Path.h"

#include <windows.h>

#include "platform/win32/PathForm.h"

namespace platform {

const char* WindowsNameProblem(std::string_view path) {
  if (GetACP() == CP_UTF8 && !path.empty() &&
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), int(path.size()), nullptr, 0) == 0)
    return "is not UTF-8 text";
  return PathFormProblem(path);
}

std::string ShownPath(std::string_view path) {
  std::string shown;
  for (char c : path) {
    if (c == '/') c = '\\';
    if (c != '\\' || shown.size() < 2 || shown.back() != '\\') shown += c;
  }
  return shown;
}

}  // namespace platform
