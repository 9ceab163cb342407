#include "platform/win32/Path.h"

#include <cctype>
#include <cstring>

#include "platform/win32/CodePage.h"

namespace platform {

std::string PosixPath(const char* windowsPath) {
  if (windowsPath == nullptr) return std::string();
  std::string path = AnsiToUtf8(windowsPath);
  if (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':')
    path.erase(0, 2);  // no drives: every drive's root is "/"
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

}  // namespace platform
