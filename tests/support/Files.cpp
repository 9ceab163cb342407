/*
 * Whole files pass through binary streams, which leave line ends unchanged.
 */
#include "tests/support/Files.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace kxtest {

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "";
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes what is still buffered, so an error that shows only then, such as a full disk,
  // is caught by the check below.
  out.close();
  if (!out) {
    std::fprintf(stderr, "cannot write %zu bytes to %s\n", bytes.size(), path.string().c_str());
    std::abort();
  }
}

}  // namespace kxtest
