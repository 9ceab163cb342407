// Parsing and loading a train file of 10,000 typical trains (about 1.6 MB).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "state/AppState.h"
#include "traindata/TrainTable.h"

namespace {

// Builds a JSON array in memory and times LoadTrainTable on it; text and length go in through
// AppState, and the outcome is read from TrainCount. Train 75, for example, enters at 01:15:30,
// leaves at 02:15:00 for "Ost Gl. 3", waits for RE 00076 and takes its stock from RE 00074.
std::string TypicalTrains(int count) {
  std::string text = "[\n";
  char train[512];
  for (int i = 0; i < count; ++i) {
    std::snprintf(train, sizeof train,
                  "%s{\"name\":\"RE %05d\",\"entry\":\"Westportal\",\"timeIn\":\"%02d:%02d:30\","
                  "\"exit\":\"Ost Gl. %d\",\"timeOut\":\"%02d:%02d:00\",\"type\":\"P\","
                  "\"wait\":\"RE %05d\",\"stock\":\"RE %05d\",\"notes\":\"Halt\"}",
                  i > 0 ? ",\n" : "", i, (i / 60) % 24, i % 60, i % 9, (i / 60 + 1) % 24, i % 60, i + 1,
                  i > 0 ? i - 1 : 0);
    text += train;
  }
  return text + "\n]";
}

void BM_LoadTenThousandTrains(benchmark::State& state) {
  std::string text = TypicalTrains(10000);
  // AppState gets a pointer into text, not a copy made here, so text must stay alive and unchanged
  // throughout the loop.
  AppState.TrainsJsonText = text.data();
  AppState.TrainsJsonLength = static_cast<int>(text.size());
  for (auto _ : state) {
    TrainLoadResult result = LoadTrainTable();
    benchmark::DoNotOptimize(result);
    benchmark::DoNotOptimize(TrainCount);
  }
  // Also catches loads that add to the count instead of starting afresh.
  if (TrainCount != 10000) state.SkipWithError("the trains were not all loaded");
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
  state.counters["text_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_LoadTenThousandTrains)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
