// Writes a benchmark trains.json, for the scripts timed beside the benchmarks:
//   kx_bench_trains COUNT typical|worst PATH
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "bench/support/BenchTrains.h"

// Checks its three arguments, then writes the generated text in one go. A wrong argument count, or
// a COUNT that atoi turns into 0 such as "abc", ends in the usage text and 2; a failed write gives
// 1.
int main(int argc, char** argv) {
  const int count = argc == 4 ? std::atoi(argv[1]) : 0;
  const bool typical = argc == 4 && std::strcmp(argv[2], "typical") == 0;
  const bool worst = argc == 4 && std::strcmp(argv[2], "worst") == 0;
  if (count <= 0 || (!typical && !worst)) {
    std::fprintf(stderr, "usage: kx_bench_trains COUNT typical|worst PATH\n");
    return 2;
  }
  std::ofstream out(argv[3], std::ios::binary);
  out << kxbench::TrainsJson(count, worst ? kxbench::Mix::Worst : kxbench::Mix::Typical);
  // Closed before the test, so that an error in the final flush is seen too.
  out.close();
  if (!out) {
    std::fprintf(stderr, "kx_bench_trains: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
