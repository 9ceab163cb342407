/*
 * Makes a randomly named folder in the constructor and deletes it in the destructor, taking
 * file-system errors as codes instead of exceptions.
 */
#include "tests/support/TempFolder.h"

#include <cstdio>
#include <cstdlib>
#include <random>
#include <system_error>

namespace kxtest {

TempFolder::TempFolder(const std::string& prefix) {
  std::error_code error;
  const std::filesystem::path parent = std::filesystem::temp_directory_path(error);
  // A random name, made only if new: unique across the processes that ctest runs at once.
  std::random_device random;
  // create_directory returns false without an error when a folder of that name exists, so another
  // name is drawn; a reported error ends the loop at once.
  for (int attempt = 0; !error && attempt < 100; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "-%08x", static_cast<unsigned>(random()));
    std::filesystem::path candidate = parent / (prefix + suffix);
    if (std::filesystem::create_directory(candidate, error)) {
      std::filesystem::permissions(candidate, std::filesystem::perms::owner_all, error);
      path_ = candidate;
      return;
    }
  }
  std::fprintf(stderr, "cannot make a temporary folder %s-... in %s\n", prefix.c_str(), parent.string().c_str());
  std::abort();
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // Error codes are taken and dropped, since an exception leaving a destructor would end the
  // process.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace kxtest
