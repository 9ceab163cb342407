#include "tests/support/WorkingDirectory.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace kxtest {

namespace {

void Enter(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::current_path(folder, error);
  if (error) {
    std::fprintf(stderr, "cannot make %s the working directory: %s\n", folder.string().c_str(),
                 error.message().c_str());
    std::abort();
  }
}

}  // namespace

WorkingDirectory::WorkingDirectory(const std::filesystem::path& folder) : previous_(std::filesystem::current_path()) {
  Enter(folder);
}

WorkingDirectory::~WorkingDirectory() { Enter(previous_); }

}  // namespace kxtest
