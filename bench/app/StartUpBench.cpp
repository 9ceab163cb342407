// Start-up with a 10,000-train trains.json (the conversion benchmarks' file):
// the whole of it, from AfxWinMain to the dialog's Exit pressed at once, and
// its reading of the file alone (UnwrapTrainsJson, text mode, one fgetc and
// one feof a character).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/support/BenchTrains.h"
#include "platform/entry/Entry.h"
#include "platform/headless/ScriptedUser.h"
#include "platform/win32/Window.h"
#include "state/AppState.h"
#include "tests/support/TempFolder.h"
#include "traindata/TrainsFile.h"

namespace {

namespace fs = std::filesystem;

// A scratch working directory holding the file, for the benchmark's length.
class WorkingFolder {
 public:
  explicit WorkingFolder(int trains) {
    std::ofstream(folder_.Path() / "trains.json", std::ios::binary)
        << kxbench::TrainsJson(trains, kxbench::Mix::Typical);
    before_ = fs::current_path();
    fs::current_path(folder_.Path());
  }
  ~WorkingFolder() { fs::current_path(before_); }
  std::uintmax_t FileBytes() const { return fs::file_size(folder_.Path() / "trains.json"); }

 private:
  kxtest::TempFolder folder_{"kx-startup-bench"};
  fs::path before_;
};

void BM_StartUp(benchmark::State& state) {
  WorkingFolder folder(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    platform::ScriptedUser user;
    user.PressExit();
    platform::SetRenderer(&user);
    char name[] = "kestrix";
    char* argv[] = {name, nullptr};
    AfxWinMain(1, argv);
    platform::SetRenderer(nullptr);
    // The program keeps the text to its end; each run here takes a new one.
    delete[] AppState.TrainsJsonText;
    AppState.TrainsJsonText = nullptr;
    if (user.DialogsShown() != 1 || !user.Failures().empty()) state.SkipWithError("the dialog did not run as scripted");
  }
  state.counters["trains"] = static_cast<double>(state.range(0));
}
// The program runs on a thread of its own: real time is its time.
BENCHMARK(BM_StartUp)->ArgName("trains")->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UnwrapTrainsJson(benchmark::State& state) {
  WorkingFolder folder(static_cast<int>(state.range(0)));
  std::snprintf(AppState.TrainsFileName, sizeof AppState.TrainsFileName, "trains.json");
  for (auto _ : state) {
    std::int32_t size = 0;
    if (!UnwrapTrainsJson(size)) state.SkipWithError("no buffer");
    benchmark::DoNotOptimize(AppState.TrainsJsonText);
    delete[] AppState.TrainsJsonText;
    AppState.TrainsJsonText = nullptr;
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * folder.FileBytes()));
}
BENCHMARK(BM_UnwrapTrainsJson)->ArgName("trains")->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
