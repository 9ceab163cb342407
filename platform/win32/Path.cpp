#include "platform/win32/Path.h"

#include <cctype>
#include <cstring>

#include "platform/win32/CodePage.h"
#include "platform/win32/PathForm.h"

namespace platform {

std::string PosixPath(const char* windowsPath) {
  if (windowsPath == nullptr) return std::string();
  std::string path = GetACP() == CP_UTF8 ? std::string(windowsPath) : AnsiToUtf8(windowsPath);
  if (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':')
    path.erase(0, 2);  // no drives: every drive's root is "/"
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

const char* WindowsNameProblem(std::string_view posixPath) {
  if (posixPath.find('\\') != std::string_view::npos)
    return "holds a backslash, which Windows takes for a folder separator";
  if (GetACP() == CP_UTF8 && !posixPath.empty() &&
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, posixPath.data(), int(posixPath.size()), nullptr, 0) == 0)
    return "is not UTF-8 text";
  return PathFormProblem(posixPath);
}

std::string ShownPath(std::string_view path) {
  std::string shown;
  for (char c : path) {
    if (c == '\\') c = '/';
    if (c != '/' || shown.empty() || shown.back() != '/') shown += c;
  }
  return shown;
}

}  // namespace platform
