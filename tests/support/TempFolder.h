// A fresh folder under the system's temporary folder, removed with all it
// holds when the object goes (its owner's permissions restored first, for a
// test that took them away). A folder that cannot be made ends the process:
// nothing after it would mean anything.
#pragma once

#include <filesystem>
#include <string>

namespace kxtest {

class TempFolder {
 public:
  // prefix: the start of the folder's name ("kx-sheet").
  explicit TempFolder(const std::string& prefix);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace kxtest
