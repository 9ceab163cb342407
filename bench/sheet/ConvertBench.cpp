// The convert command as the batch mode runs it: the program's start-up, the
// folder choice and the conversion driven by a scripted user, with the real
// spreadsheet application. 1,000 and 10,000 trains, each with a typical mix
// (most references found, a fifth empty) and the worst case (none found, so
// every search reads every name). The 10,000 typical trains run a second
// time with the spreadsheet application's window shown on an X display (a
// private Xvfb unless DISPLAY names one): the window's frames are to cost
// at most 5% of the run without it. Each windowless case runs with the
// quick check (--quick-check) as well, whose automation calls grow linearly
// with the trains: check_calls counts its own, on the written workbook
// checked once more. With KESTRIX_BENCH_KEEP naming a folder,
// each case's workbook is kept there (trains-COUNT-WORST-WINDOW-QUICK.xlsx), so
// that a change to the hot path can be checked to write the same workbook.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/support/BenchTrains.h"
#include "platform/entry/Entry.h"
#include "platform/fltk/FltkRenderer.h"
#include "platform/fltk/SheetWindowViews.h"
#include "platform/headless/ScriptedUser.h"
#include "platform/mfc/CStatusBar.h"
#include "platform/spreadsheet/Install.h"
#include "platform/win32/StatusBar.h"
#include "platform/win32/Window.h"
#include "res/Resource.h"
#include "sheet/ExcelLink.h"
#include "sheet/ExcelOperations.h"
#include "sheet/ExcelTally.h"
#include "sheet/QuickCheck.h"
#include "tests/support/TempFolder.h"
#include "tests/support/XvfbServer.h"

namespace {

// The display for the window: DISPLAY's when it opens, else a private Xvfb
// started once; false when there is none.
bool OpenDisplay() {
  // The renderer holds the process's one connection to the display.
  static std::unique_ptr<platform::FltkRenderer> renderer;
  static const bool open = [] {
    static kxtest::XvfbServer server;
    if (std::getenv("DISPLAY") == nullptr) {
      std::string error;
      const std::string display = kxtest::XvfbServer::Installed() ? server.Start(&error, "1920x1200x24") : "";
      if (display.empty()) return false;
      setenv("DISPLAY", display.c_str(), 1);
    }
    renderer = platform::FltkRenderer::Open();
    return renderer != nullptr;
  }();
  return open;
}

using kxbench::Mix;
using kxbench::TrainsJson;

// Runs one conversion of folder from the working directory; the status shown
// after it. With window, the application shows its window instead of the
// batch mode's progress line.
std::string ConvertOnce(const std::filesystem::path& folder, bool window) {
  platform::ScriptedUser user;
  platform::SheetWindowViews windowViews;
  if (window) platform::spreadsheet::SetApplicationViews(&windowViews);
  user.PressButton(IDC_CHOOSE_FOLDER).AnswerFolderBrowser(folder.string());
  user.PressButton(IDC_CONVERT);
  user.PressExit();
  std::string status;
  user.OnDialogShown([&](HWND dialog) {
    auto parts = platform::GetStatusBarParts(GetDlgItem(dialog, AFX_IDW_STATUS_BAR));
    if (!parts.empty() && !parts[0].text.empty()) status = parts[0].text;
  });
  InstallSpreadsheetApplication();
  platform::SetRenderer(&user);
  char name[] = "kestrix";
  char* argv[] = {name, nullptr};
  AfxWinMain(1, argv);
  platform::SetRenderer(nullptr);
  platform::spreadsheet::SetApplicationViews(nullptr);
  return status;
}

// The automation calls of the quick check alone, over the workbook that the
// conversion wrote (TrainCount and the column settings are still the
// conversion's); -1 when the workbook does not open again: our application
// refuses a sheet beyond its memory limit for XML (kXmlMemoryLimit), which a
// 10,000-train sheet with every reference filled exceeds.
long long QuickCheckCalls(const std::filesystem::path& folder) {
  InstallSpreadsheetApplication();
  long long calls = -1;
  if (SUCCEEDED(OpenWorkbook((folder / "trains.xlsx").string().c_str())) && ExcelLink.ExcelBook != nullptr) {
    const long long before = ExcelTally.InvokeCalls;
    QuickCheckWaitAndStock();
    calls = ExcelTally.InvokeCalls - before;
  }
  QuitExcel();
  CoUninitialize();
  return calls;
}

void BM_Convert(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const Mix mix = state.range(1) ? Mix::Worst : Mix::Typical;
  const bool window = state.range(2) != 0;
  QuickCheckChosen = state.range(3) != 0;
  if (window && !OpenDisplay()) {
    state.SkipWithError("no X display and no Xvfb for the window");
    return;
  }
  const kxtest::TempFolder scratch("kx-sheet-bench");
  const std::filesystem::path& work = scratch.Path();
  const std::filesystem::path folder = work / "sim";
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file(std::filesystem::path(KESTRIX_SOURCE_DIR) / "res" / "Empty.xlsx", work / "Empty.xlsx");
  const std::string json = TrainsJson(count, mix);
  std::ofstream(work / "trains.json", std::ios::binary) << json;
  std::ofstream(folder / "trains.json", std::ios::binary) << json;
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(work);

  // The peak of this case alone: the kernel's high-water mark of the resident
  // set is reset to the current size (Linux 4.0 and later), so that an
  // earlier, bigger case does not show in this one's figure.
  std::ofstream("/proc/self/clear_refs") << "5";
  long long calls = 0;
  for (auto _ : state) {
    ExcelTally = ExcelTallyRecord{};
    const std::string status = ConvertOnce(folder, window);
    calls = ExcelTally.InvokeCalls;
    if (status != "Operation Done") state.SkipWithError(("status: " + status).c_str());
  }

  if (QuickCheckChosen)
    if (const long long checkCalls = QuickCheckCalls(folder); checkCalls >= 0)
      state.counters["check_calls"] = static_cast<double>(checkCalls);
  std::filesystem::current_path(before);
  QuickCheckChosen = false;
  if (const char* keep = std::getenv("KESTRIX_BENCH_KEEP")) {
    const std::string kept = "trains-" + std::to_string(count) + "-" + std::to_string(state.range(1)) + "-" +
                             std::to_string(state.range(2)) + "-" + std::to_string(state.range(3)) + ".xlsx";
    std::filesystem::copy_file(folder / "trains.xlsx", std::filesystem::path(keep) / kept,
                               std::filesystem::copy_options::overwrite_existing);
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);  // ru_maxrss: the high-water mark since the reset
  state.counters["trains"] = count;
  state.counters["automation_calls"] = static_cast<double>(calls);
  state.counters["calls_per_train"] = static_cast<double>(calls) / count;
  state.counters["per_train"] = benchmark::Counter(
      static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

}  // namespace

// Arguments: trains, worst case (0 typical, 1 worst), window (0 none, 1
// shown), check (0 the design's, 1 the quick one).
BENCHMARK(BM_Convert)
    ->ArgNames({"trains", "worst", "window", "quick"})
    ->Args({1000, 0, 0, 0})
    ->Args({1000, 1, 0, 0})
    ->Args({10000, 0, 0, 0})
    ->Args({10000, 0, 1, 0})
    ->Args({10000, 1, 0, 0})
    ->Args({1000, 0, 0, 1})
    ->Args({1000, 1, 0, 1})
    ->Args({10000, 0, 0, 1})
    ->Args({10000, 1, 0, 1})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

BENCHMARK_MAIN();
