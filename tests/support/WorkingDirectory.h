// A folder made the working directory while the object lives; the one before
// is the working directory again when it goes. A folder that cannot be
// entered (or left) ends the process: nothing after it would mean anything.
#pragma once

#include <filesystem>

namespace kxtest {

class WorkingDirectory {
 public:
  explicit WorkingDirectory(const std::filesystem::path& folder);
  ~WorkingDirectory();
  WorkingDirectory(const WorkingDirectory&) = delete;
  WorkingDirectory& operator=(const WorkingDirectory&) = delete;

 private:
  std::filesystem::path previous_;
};

}  // namespace kxtest
