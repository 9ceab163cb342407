// A file's bytes read and written whole, for tests and benchmarks to prepare
// and inspect the files of their folders. A file that cannot be written ends
// the process: nothing after it would mean anything.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kxtest {

// The file's bytes; "" when it cannot be read (or is missing).
std::string ReadBytes(const std::filesystem::path& path);

// Makes the file hold these bytes alone, replacing what it held.
void WriteBytes(const std::filesystem::path& path, std::string_view bytes);

}  // namespace kxtest
