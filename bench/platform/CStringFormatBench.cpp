// CString::Format as the cell-reference code uses it: one reused string,
// "%c%d"-like formats, about 10^8 calls in a large conversion.
#include <cstdio>

#include <benchmark/benchmark.h>

#include "platform/mfc/CString.h"

namespace {

void BM_FormatCellReference(benchmark::State& state) {
  CString address;
  int row = 1;
  for (auto _ : state) {
    address.Format("%c%d", 'A' + row % 26, row);
    benchmark::DoNotOptimize(static_cast<LPCSTR>(address));
    if (++row > 10001) row = 1;
  }
}
BENCHMARK(BM_FormatCellReference);

void BM_FormatTwoLetterReference(benchmark::State& state) {
  CString address;
  int row = 1;
  for (auto _ : state) {
    address.Format("F%c%d", 'A' + row % 23, row);
    benchmark::DoNotOptimize(static_cast<LPCSTR>(address));
    if (++row > 10001) row = 1;
  }
}
BENCHMARK(BM_FormatTwoLetterReference);

// The same text through the C library, for comparison.
void BM_SnprintfCellReference(benchmark::State& state) {
  char address[32];
  int row = 1;
  for (auto _ : state) {
    std::snprintf(address, sizeof address, "%c%d", 'A' + row % 26, row);
    benchmark::DoNotOptimize(address);
    if (++row > 10001) row = 1;
  }
}
BENCHMARK(BM_SnprintfCellReference);

// A conversion left to vsnprintf.
void BM_FormatFallback(benchmark::State& state) {
  CString text;
  int n = 1;
  for (auto _ : state) {
    text.Format("%x", n++);
    benchmark::DoNotOptimize(static_cast<LPCSTR>(text));
  }
}
BENCHMARK(BM_FormatFallback);

}  // namespace

BENCHMARK_MAIN();
