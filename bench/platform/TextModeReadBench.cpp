// Reading a trains.json of 10,000 trains character by character in text mode,
// as start-up takes it in, against the same read in binary mode.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/win32/CrtFile.h"
#include "tests/support/TempFolder.h"

namespace {

// Writes the train file once, on the first call, and times reading it back through the crt stream
// functions in each mode. Both benchmarks get the same path from the function-local statics, so
// they read the same bytes. ReadByCharacter asks for it before its timed loop, which keeps the
// writing out of the figures.
const std::string& TrainsFile() {
  static const kxtest::TempFolder folder("kx-platform-bench");
  static const std::string path = [] {
    std::string p = (folder.Path() / "trains.json").string();
    // Binary, so that the \r\n pairs reach the disk exactly as spelled here.
    std::FILE* f = std::fopen(p.c_str(), "wb");
    std::fputs("{ \"trains\": [\r\n", f);
    for (int i = 0; i < 10000; ++i)
      std::fprintf(f,
                   "  {\"name\": \"IC%d\", \"entry\": \"Veloran Central\", \"timeIn\": \"06:02:00\", "
                   "\"exit\": \"Ostbridge\", \"timeOut\": \"06:40:30\", \"type\": \"E\", \"wait\": \"IC1\", "
                   "\"stock\": \"IC12\", \"notes\": \"Forms from the IC12 set\"},\r\n",
                   i);
    std::fputs("]}\r\n", f);
    std::fclose(f);
    return p;
  }();
  return path;
}

void ReadByCharacter(benchmark::State& state, const char* mode) {
  const std::string& path = TrainsFile();
  std::int64_t characters = 0;
  for (auto _ : state) {
    crt::FILE* file = crt::fopen(path.c_str(), mode);
    // Offset 12 is the '[' of the first line, so the count starts there.
    crt::fseek(file, 12, SEEK_SET);
    for (int c; (c = crt::fgetc(file)) != EOF && !crt::feof(file);) ++characters;
    crt::fclose(file);
  }
  // Characters returned over all iterations, not the file's size.
  state.SetBytesProcessed(characters);
}

void BM_TextModeFgetc(benchmark::State& state) { ReadByCharacter(state, "r"); }
void BM_BinaryModeFgetc(benchmark::State& state) { ReadByCharacter(state, "rb"); }

BENCHMARK(BM_TextModeFgetc)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BinaryModeFgetc)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
