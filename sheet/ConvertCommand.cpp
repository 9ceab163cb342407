#include "sheet/ConvertCommand.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <exception>
#include <utility>

#include "platform/com/Com.h"
#include "platform/win32/FileApi.h"
#include "platform/win32/LastError.h"
#include "sheet/ConversionLock.h"
#include "sheet/ConversionReport.h"
#include "sheet/CrossCheck.h"
#include "sheet/ExcelLink.h"
#include "sheet/ExcelOperations.h"
#include "sheet/ExcelTally.h"
#include "sheet/PreviousWorkbook.h"
#include "sheet/PutCell.h"
#include "state/AppState.h"
#include "state/ColumnTable.h"
#include "state/StatusTexts.h"
#include "traindata/TrainTable.h"

namespace {

// Every end of the command: the status for the next dialog, which shows the
// column lists again.
void SetStatus(bool isError, const char* format, ...) __attribute__((format(printf, 2, 3)));
void SetStatus(bool isError, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(AppState.StatusText, sizeof AppState.StatusText, format, arguments);
  va_end(arguments);
  AppState.StatusIsError = isError ? 1 : 0;
  AppState.FolderChosen = 0;
}

// The status of a conversion that ran to its end; the most serious fault wins.
void SetDoneStatus(const TrainLoadResult& loaded) {
  if (ExcelTally.FailedOperations > 0)
    SetStatus(true, StatusFailedOperationsFormat, ExcelTally.FailedOperations,
              Noun(ExcelTally.FailedOperations, "operation", "operations"));
  else if (loaded.syntaxError)
    SetStatus(true, StatusSyntaxErrorFormat, loaded.errorLine, static_cast<int>(TrainCount),
              Noun(TrainCount, "train", "trains"));
  else if (loaded.trainsLeftOut > 0)
    SetStatus(true, StatusTrainsLeftOutFormat, TrainTableRows);
  else if (!loaded.shortened.empty())
    SetStatus(true, StatusTextsShortenedFormat, static_cast<int>(loaded.shortened.size()),
              Noun(static_cast<int>(loaded.shortened.size()), "text", "texts"));
  else
    SetStatus(false, StatusDone);
}

// Fills the open workbook and has the application save it on quitting; true
// when train rows reached the saved workbook.
bool ExportAndCheck() {
  for (int column = 0; column < ColumnCount; ++column)
    PutCell(ColumnSetting(column), 1, ColumnTable[column].header, true);

  TrainLoadResult loaded;
  try {
    loaded = LoadTrainTable();
  } catch (const std::exception& failure) {
    SetStatus(true, StatusInvalidTrainsFormat, failure.what());
    QuitExcel();
    return false;
  }

  for (int i = 0; i < TrainCount; ++i)
    for (int column = 0; column < ColumnCount; ++column)
      PutCell(ColumnSetting(column), i + 2, ColumnTable[column].field(TrainTable[i]), false);
  CheckWaitAndStock();
  ConversionReport.Trains = TrainCount;
  // Quitting saves the workbook; a failed save left the file as it was.
  if (FAILED(QuitExcel())) {
    SetStatus(true, StatusCannotSave);
    return false;
  }
  ConversionReport.Written = 1;
  SetDoneStatus(loaded);
  ConversionReport.Shortened = std::move(loaded.shortened);
  return TrainCount > 0;
}

// The folder may hold 247 characters: the path adds "\\trains.xlsx" and its NUL.
constexpr std::size_t kLongestFolder = 260 - 13;

// Why the template could not be put in place.
void SetCopyStatus(DWORD error) {
  if (error == ERROR_SHARING_VIOLATION)
    SetStatus(true, StatusOpenInAnotherProgram);
  else
    SetStatus(true, StatusCannotCopyTemplate);
}

}  // namespace

void ConvertTrains() {
  ConversionReport = ConversionReportRecord{};
  // An empty folder text (a folder the shell could not give back) would make
  // the path "\\trains.xlsx", at the root of the drive.
  if (std::strcmp(AppState.SimulationFolder, NoFolderChosen) == 0 || AppState.SimulationFolder[0] == '\0') {
    SetStatus(true, StatusNoFolder);
    return;
  }
  if (std::strlen(AppState.SimulationFolder) > kLongestFolder) {
    SetStatus(true, StatusFolderTooLong);
    return;
  }
  // Nothing to convert: the folder's trains.xlsx is left as it was.
  if (AppState.TrainsFileMissing != 0) {
    SetStatus(true, StatusNoTrainsFile);
    return;
  }
  char path[260];
  std::snprintf(path, sizeof path, "%s\\trains.xlsx", AppState.SimulationFolder);
  std::snprintf(ConversionReport.Path, sizeof ConversionReport.Path, "%s", path);

  // Held to the end, so that no other conversion works on this trains.xlsx meanwhile.
  ConversionLock lock(path);
  if (!lock.Held()) {
    if (lock.Error() == ERROR_SHARING_VIOLATION)
      SetStatus(true, StatusInUseByConversion);
    else
      SetCopyStatus(lock.Error());
    return;
  }
  PreviousWorkbook previous(path);
  if (!previous.SetAside()) {
    SetCopyStatus(GetLastError());
    return;
  }
  if (!CopyFileA(TemplateWorkbook, path, FALSE)) {
    const DWORD error = GetLastError();
    previous.Drop();  // trains.xlsx was not replaced
    SetCopyStatus(error);
    return;
  }

  ExcelTally = ExcelTallyRecord{};
  OpenWorkbook(path);
  bool trainsSaved = false;
  if (ExcelLink.ExcelApp == nullptr) {
    SetStatus(true, StatusCannotStartApplication);
  } else if (ExcelLink.ExcelBook == nullptr) {
    QuitExcel();
    SetStatus(true, StatusCannotOpenWorkbook);
  } else {
    trainsSaved = ExportAndCheck();
  }
  // Balances the initialisation made when the application was started.
  CoUninitialize();

  // A failure that brought no train into the saved workbook leaves the folder as it was.
  if (trainsSaved || !AppState.StatusIsError) {
    previous.Drop();
  } else {
    previous.PutBack();
    ConversionReport.Written = 0;
  }
}
