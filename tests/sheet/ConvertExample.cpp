// The convert command on Windows as the convert button runs it, against our
// spreadsheet application registered as a COM class object of this process:
// the working directory holds trains.json and Empty.xlsx, and the folder
// given receives trains.xlsx. Prints the status; exit status 1 on an error.
#include <cstdio>
#include <string>

#include "platform/com/Com.h"
#include "platform/spreadsheet/Install.h"
#include "sheet/ConvertCommand.h"
#include "state/AppState.h"
#include "state/ColumnTable.h"

namespace {

// The train array of trains.json in text mode: less its 12-byte lead-in and 2-character tail.
bool ReadTrainArray(std::string& text) {
  std::FILE* file = std::fopen("trains.json", "r");
  if (!file) return false;
  char buffer[4096];
  std::size_t count;
  while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, count);
  std::fclose(file);
  if (text.size() < 14) return false;
  text = text.substr(12, text.size() - 14);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string trains;
  if (argc != 2 || !ReadTrainArray(trains)) {
    std::fprintf(stderr, "usage: convert_example FOLDER, in a folder holding trains.json and Empty.xlsx\n");
    return 2;
  }
  AppState.TrainsJsonText = trains.data();
  AppState.TrainsJsonLength = static_cast<int>(trains.size());
  AppState.TrainsLeadInLines = 0;
  AppState.TrainsLeadInColumns = 12;
  std::snprintf(AppState.SimulationFolder, sizeof AppState.SimulationFolder, "%s", argv[1]);
  AppState.FolderChosen = 1;
  for (int column = 0; column < ColumnCount; ++column)
    std::snprintf(AppState.ColumnSettings.*ColumnTable[column].setting, ColumnSettingWidth, "%s",
                  ColumnTable[column].defaultSetting);

  // The class object is registered in this thread's apartment, which the
  // command's own initialisation then joins.
  CoInitialize(nullptr);
  HRESULT installed = InstallSpreadsheetApplication();
  if (FAILED(installed)) {
    std::fprintf(stderr, "cannot register the spreadsheet application: 0x%08lX\n",
                 static_cast<unsigned long>(installed));
    return 1;
  }
  ConvertTrains();
  std::printf("%s\n", AppState.StatusText);
  CoUninitialize();
  return AppState.StatusIsError ? 1 : 0;
}
