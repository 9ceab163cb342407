#include "platform/render/BrowserFolders.h"

#include <filesystem>
#include <system_error>

#include "platform/win32/Path.h"

namespace platform {

namespace fs = std::filesystem;

bool OfferedInTree(const std::string& name) {
  // As it stands in the tree's absolute paths, where "c:sim" is no drive.
  return !name.empty() && name[0] != '.' && WindowsNameProblem("/" + name) == nullptr;
}

std::optional<std::string> AcceptedFolder(const std::string& typed, const std::string& shownFolder) {
  if (typed.empty()) return std::nullopt;
  fs::path path(typed);
  if (path.is_relative()) path = fs::path(shownFolder) / path;
  std::error_code error;
  if (!fs::is_directory(path, error)) return std::nullopt;
  std::string text = path.lexically_normal().string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

}  // namespace platform
