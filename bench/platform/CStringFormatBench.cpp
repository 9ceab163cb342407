// CString::Format into one reused string: what the string adds to the C
// library's formatting (the call's own buffer, the copy into the string), for
// a short text and for one longer than that buffer, which is formatted twice.
#include <cstdio>
#include <string>

#include <benchmark/benchmark.h>

#include "platform/mfc/CString.h"

namespace {

void BM_FormatShortText(benchmark::State& state) {
  CString text;
  int n = 1;
  for (auto _ : state) {
    text.Format("%c%d", 'A' + n % 26, n);
    benchmark::DoNotOptimize(static_cast<LPCSTR>(text));
    if (++n > 10001) n = 1;
  }
}
BENCHMARK(BM_FormatShortText);

// The same text through the C library alone, for comparison.
void BM_SnprintfShortText(benchmark::State& state) {
  char text[32];
  int n = 1;
  for (auto _ : state) {
    std::snprintf(text, sizeof text, "%c%d", 'A' + n % 26, n);
    benchmark::DoNotOptimize(text);
    if (++n > 10001) n = 1;
  }
}
BENCHMARK(BM_SnprintfShortText);

// Longer than the call's own buffer of 256 characters.
void BM_FormatLongText(benchmark::State& state) {
  const std::string folder(300, 'x');
  CString text;
  int n = 1;
  for (auto _ : state) {
    text.Format("%s\\trains%d.json", folder.c_str(), n++);
    benchmark::DoNotOptimize(static_cast<LPCSTR>(text));
  }
}
BENCHMARK(BM_FormatLongText);

}  // namespace

BENCHMARK_MAIN();
