// The convert command on Windows as the convert button runs it, against
// "Excel.Application": the system's where it is registered, otherwise our
// spreadsheet application as a COM class object of this process. The working
// directory holds trains.json and Empty.xlsx, and the folder given receives
// trains.xlsx; --quick-check checks with the quick check. Prints which served
// it, the status, the automation calls made (each a name lookup and an
// invoke), then the conversion's own time (without the process's start);
// exit status 1 on an error.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/com/Com.h"
#include "platform/spreadsheet/Install.h"
#include "sheet/ConvertCommand.h"
#include "sheet/ExcelTally.h"
#include "sheet/QuickCheck.h"
#include "state/AppState.h"
#include "state/ColumnTable.h"
#include "traindata/TrainsFile.h"

namespace {

template <std::size_t Width>
void CopyText(char (&target)[Width], const char* text) {
  std::snprintf(target, Width, "%s", text);
}

}  // namespace

int main(int argc, char** argv) {
  // The train text as start-up takes it.
  CopyText(AppState.TrainsFileName, "trains.json");
  std::int32_t size = 0;
  QuickCheckChosen = argc == 3 && std::strcmp(argv[1], "--quick-check") == 0;
  if (argc != 2 + QuickCheckChosen || !UnwrapTrainsJson(size) || AppState.TrainsFileMissing) {
    std::fprintf(stderr,
                 "usage: convert_example [--quick-check] FOLDER, in a folder holding trains.json and Empty.xlsx\n");
    return 2;
  }
  CopyText(AppState.SimulationFolder, argv[argc - 1]);
  AppState.FolderChosen = FolderChosenState::TestTheFolder;
  for (int column = 0; column < ColumnCount; ++column)
    CopyText(AppState.ColumnSettings.*ColumnTable[column].setting, ColumnTable[column].defaultSetting);

  // The class object is registered in this thread's apartment, which the
  // command's own initialisation then joins.
  CoInitialize(nullptr);
  HRESULT installed = InstallSpreadsheetApplication();
  if (FAILED(installed)) {
    std::fprintf(stderr, "cannot register the spreadsheet application: 0x%08lX\n",
                 static_cast<unsigned long>(installed));
    return 1;
  }
  CLSID named{};
  if (FAILED(CLSIDFromProgID(OLESTR("Excel.Application"), &named))) {
    std::fprintf(stderr, "Excel.Application names no class in this process\n");
    return 1;
  }
  std::printf("Excel.Application: %s\n", installed == S_OK ? "served in this process" : "the system's");
  const auto started = std::chrono::steady_clock::now();
  ConvertTrains();
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
  std::printf("%s\n", AppState.StatusText);
  std::printf("automation calls: %lld\n", ExcelTally.InvokeCalls);
  std::printf("conversion: %.3f s\n", took.count());
  CoUninitialize();
  return AppState.StatusIsError ? 1 : 0;
}
