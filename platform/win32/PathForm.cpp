#include "platform/win32/PathForm.h"

namespace platform {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

const char* PathFormProblem(std::string_view path) {
  if (path.size() >= 4 && IsSeparator(path[0]) && IsSeparator(path[1]) && (path[2] == '?' || path[2] == '.') &&
      IsSeparator(path[3]))
    return "begins with \\\\?\\ or \\\\.\\, which the folder browser cannot select: "
           "name the folder from its drive or share, as C:\\... or \\\\server\\share\\...";
  std::size_t begin = 0;
  while (begin < path.size()) {
    std::size_t end = begin;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    const std::string_view name = path.substr(begin, end - begin);
    if (!name.empty() && name != "." && name != ".." && (name.back() == '.' || name.back() == ' '))
      return "has a name ending in a dot or a space, which Windows drops: \"sim.\" names the folder \"sim\"";
    begin = end + 1;
  }
  return nullptr;
}

}  // namespace platform
