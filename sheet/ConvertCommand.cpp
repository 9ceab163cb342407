#include "sheet/ConvertCommand.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "platform/com/Com.h"
#include "platform/win32/FileApi.h"
#include "platform/win32/LastError.h"
#include "platform/win32/PathForm.h"
#include "sheet/AnswerDeadline.h"
#include "sheet/ConversionLock.h"
#include "sheet/ConversionReport.h"
#include "sheet/CrossCheck.h"
#include "sheet/ExcelLink.h"
#include "sheet/ExcelOperations.h"
#include "sheet/ExcelTally.h"
#include "sheet/InstalledTemplate.h"
#include "sheet/OpenInAnotherProgram.h"
#include "sheet/PreviousWorkbook.h"
#include "sheet/PutCell.h"
#include "sheet/QuickCheck.h"
#include "sheet/TemplateCopy.h"
#include "state/AppState.h"
#include "state/AppStatus.h"
#include "state/ColumnTable.h"
#include "state/SharedColumns.h"
#include "state/StatusTexts.h"
#include "traindata/TrainTable.h"
#include "traindata/TrainsFile.h"

namespace {

// Every end of the command: the status for the next dialog, which shows the
// column lists again.
template <StatusId Id, typename... Args>
void SetStatus(Args... arguments) {
  SetAppStatus<Id>(arguments...);
  AppState.FolderChosen = FolderChosenState::FillTheLists;
}

// The status of a conversion that ran to its end; the most serious fault wins.
// True when it names trains.json.
bool SetDoneStatus(const TrainLoadResult& loaded) {
  if (ExcelTally.FailedOperations > 0) {
    SetStatus<StatusId::FailedOperationsFormat>(ExcelTally.FailedOperations,
                                                Noun(ExcelTally.FailedOperations, "operation", "operations"));
  } else if (loaded.syntaxError) {
    SetStatus<StatusId::SyntaxErrorFormat>(loaded.errorLine, static_cast<int>(TrainCount),
                                           Noun(TrainCount, "train", "trains"));
    return true;
  } else if (loaded.trainsLeftOut > 0) {
    SetStatus<StatusId::TrainsLeftOutFormat>(TrainTableRows);
  } else if (!loaded.shortened.empty()) {
    SetStatus<StatusId::TextsShortenedFormat>(static_cast<int>(loaded.shortened.size()),
                                              Noun(static_cast<int>(loaded.shortened.size()), "text", "texts"));
  } else {
    SetStatus<StatusId::Done>();
  }
  return false;
}

// Two attributes in one column: the status says which one the column shows,
// in the words of the batch mode's warning.
void AddSharedColumnWarnings() {
  const std::vector<std::string> warnings = SharedColumnWarnings();
  for (std::size_t i = 0; i < warnings.size(); ++i)
    AddToAppStatus((i > 0 || AppState.StatusKind != StatusId::Done ? "; " : ": ") + warnings[i]);
}

// Whether the chosen folder holds a trains.json that would have given other
// trains than the working directory's, which was converted.
bool FolderTrainsDiffer() {
  char folderTrains[sizeof AppState.SimulationFolder + sizeof "\\trains.json"];
  std::snprintf(folderTrains, sizeof folderTrains, "%s\\trains.json", AppState.SimulationFolder);
  const DWORD attributes = GetFileAttributesA(folderTrains);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
         !UnwrapsToTrainsJsonText(folderTrains);
}

// Whether the working directory's trains.json gave a text to compare the
// folder's with: not one too large, missing or unreadable.
bool TrainsTextHeld() { return AppState.TrainsFileMissing == 0 && AppState.TrainsFileTooLarge == 0; }

// Says in the status which files were used where the user may have meant
// others: what stood in for a file missing from the working directory, the
// working directory's trains.json where the folder's would have given other
// trains or, when the status names trains.json, where the folder holds one
// too, and that trains.json was taken again. The template only once the
// conversion ran.
void NameTheFilesUsed(bool namesTrainsFile, bool ran) {
  std::string notes;
  auto note = [&notes](const char* text) { notes += (notes.empty() ? "" : ", ") + std::string(text); };
  if (AppState.TrainsFromFolder != 0) {
    note(NoteFolderTrainsFile);
  } else if ((ran || namesTrainsFile) && TrainsTextHeld() && FolderTrainsDiffer()) {
    note(NoteNotFolderTrainsFile);
    ConversionReport.FolderTrainsDiffer = 1;
  } else if (namesTrainsFile && FolderHoldsTrainsFile()) {
    note(NoteWorkingTrainsFile);
  }
  if (ConversionReport.TrainsReadAgain != 0 && AppState.TrainsFromFolder == 0) note(NoteTrainsFileReadAgain);
  if (ran && ConversionReport.Template[0] != '\0') note(NoteInstalledTemplate);
  if (!notes.empty()) AddToAppStatus(" (" + notes + ")");
}

// The working directory's template, or else the installed one (then named in
// ConversionReport.Template); empty when neither is there.
std::string TemplateToCopy() {
  if (GetFileAttributesA(TemplateWorkbook) != INVALID_FILE_ATTRIBUTES) return TemplateWorkbook;
  const std::string installed = InstalledTemplate();
  if (installed.empty()) return "";
  std::snprintf(ConversionReport.Template, sizeof ConversionReport.Template, "%s", installed.c_str());
  return installed;
}

// Started where no trains.json lies: the chosen folder's is unwrapped as
// start-up unwraps the working directory's, at every conversion, so that each
// folder gives its own trains; TrainsFileMissing says whether there was one.
// False, with the status set, when its text could not be held.
bool ReadFolderTrains() {
  std::snprintf(AppState.TrainsFileName, sizeof AppState.TrainsFileName, "%s\\trains.json", AppState.SimulationFolder);
  char* previous = AppState.TrainsJsonText;
  std::int32_t size = 0;
  if (!UnwrapTrainsJson(size)) {
    SetStatus<StatusId::TrainsTooLargeForMemory>();
    NameTheFilesUsed(true, false);
    return false;
  }
  delete[] previous;
  return true;
}

// The working directory's trains.json changed since it was taken: it is
// taken again, as start-up took it. False, with the status set, when its
// text could not be held.
bool TakeChangedTrainsAgain() {
  std::int32_t size = 0;
  if (!TakeWorkingTrainsFile(size)) {
    SetStatus<StatusId::TrainsTooLargeForMemory>();
    return false;
  }
  ConversionReport.TrainsReadAgain = 1;
  return true;
}

// Fills the open workbook and has the application save it on quitting; true
// when train rows reached the saved workbook.
bool ExportAndCheck() {
  for (int column = 0; column < ColumnCount; ++column)
    PutCell(ColumnSetting(column), 1, ColumnTable[column].header, true);

  TrainLoadResult loaded;
  try {
    loaded = LoadTrainTable();
  } catch (const std::bad_alloc&) {
    SetStatus<StatusId::TrainsTooLargeForMemory>();
    NameTheFilesUsed(true, false);
    QuitExcel();
    return false;
  } catch (const std::exception& failure) {
    SetStatus<StatusId::InvalidTrainsFormat>(failure.what());
    NameTheFilesUsed(true, false);
    QuitExcel();
    return false;
  }

  // A row counts once one of its cells took its text: a sheet that takes no
  // cell (a chart sheet first) saves nothing of the trains.
  int rowsWritten = 0;
  for (int i = 0; i < TrainCount; ++i) {
    const int cellsBefore = ExcelTally.CellsWritten;
    for (int column = 0; column < ColumnCount; ++column)
      PutCell(ColumnSetting(column), i + 2, ColumnTable[column].field(TrainTable[i]), false);
    rowsWritten += ExcelTally.CellsWritten > cellsBefore ? 1 : 0;
  }
  RunChosenCheck();
  ConversionReport.Trains = TrainCount;
  // Quitting saves the workbook; a failed save left the file as it was.
  if (const HRESULT saved = QuitExcel(); FAILED(saved)) {
    if (saved == HRESULT_FROM_WIN32(ERROR_SHARING_VIOLATION))
      SetStatus<StatusId::OpenInAnotherProgram>();
    else
      SetStatus<StatusId::CannotSave>();
    return false;
  }
  if (TrainCount > 0 && rowsWritten == 0) {
    SetStatus<StatusId::NoTrainWrittenFormat>(ExcelTally.FailedOperations,
                                              Noun(ExcelTally.FailedOperations, "operation", "operations"));
    return false;
  }
  ConversionReport.Written = 1;
  ConversionReport.FailedOperations = ExcelTally.FailedOperations;
  ConversionReport.ErrorLine = loaded.syntaxError ? loaded.errorLine : 0;
  ConversionReport.TrainsLeftOut = loaded.trainsLeftOut;
  const bool namesTrainsFile = SetDoneStatus(loaded);
  AddSharedColumnWarnings();
  NameTheFilesUsed(namesTrainsFile, true);
  ConversionReport.Shortened = std::move(loaded.shortened);
  return TrainCount > 0;
}

// Why the template could not be put in place.
void SetCopyStatus(DWORD error) {
  if (error == ERROR_SHARING_VIOLATION)
    SetStatus<StatusId::OpenInAnotherProgram>();
  else if (error == ERROR_TOO_MANY_OPEN_FILES)
    SetStatus<StatusId::TooManyOpenFiles>();
  else if (error == ERROR_CANT_RESOLVE_FILENAME)
    SetStatus<StatusId::LinkInFolder>();
  else if (error == ERROR_BAD_FORMAT)
    SetStatus<StatusId::CannotOpenWorkbook>();  // the template is no workbook
  else
    SetStatus<StatusId::CannotCopyTemplate>();
}

}  // namespace

void ConvertTrains() {
  ConversionReport = ConversionReportRecord{};
  // An empty folder text (a folder the shell could not give back) would make
  // the path "\\trains.xlsx", at the root of the drive.
  if (std::strcmp(AppState.SimulationFolder, NoFolderChosen) == 0 || AppState.SimulationFolder[0] == '\0') {
    SetStatus<StatusId::NoFolder>();
    return;
  }
  if (static_cast<int>(std::strlen(AppState.SimulationFolder)) > LongestSimulationFolder) {
    SetStatus<StatusId::FolderTooLong>();
    return;
  }
  // Windows would write into another folder than the one named ("sim." is "sim").
  if (const char* problem = platform::PathFormProblem(AppState.SimulationFolder)) {
    SetStatus<StatusId::FolderFormFormat>(problem);
    return;
  }
  if (WorkingTrainsFileChanged() && !TakeChangedTrainsAgain()) return;
  if (AppState.TrainsFromFolder != 0 && !ReadFolderTrains()) return;
  // Nothing to convert: the folder's trains.xlsx is left as it was.
  if (AppState.TrainsFileMissing != 0) {
    SetStatus<StatusId::NoTrainsFile>();
    return;
  }
  if (AppState.TrainsFileTooLarge != 0) {
    SetStatus<StatusId::TrainsFileTooLargeFormat>(LargestTrainsFile >> 20);
    NameTheFilesUsed(true, false);
    return;
  }
  char path[MAX_PATH];
  std::snprintf(path, sizeof path, "%s\\trains.xlsx", AppState.SimulationFolder);
  std::snprintf(ConversionReport.Path, sizeof ConversionReport.Path, "%s", path);

  // Held to the end, so that no other conversion works on this trains.xlsx meanwhile.
  ConversionLock lock(path);
  if (lock.Result() != ConversionLock::Outcome::kHeld) {
    if (lock.Result() == ConversionLock::Outcome::kInUse)
      SetStatus<StatusId::InUseByConversion>();
    else if (lock.Result() == ConversionLock::Outcome::kNotALockFile)
      SetStatus<StatusId::LockNotALockFile>();
    else
      SetCopyStatus(lock.Error());
    return;
  }
  const std::string templateFile = TemplateToCopy();
  if (templateFile.empty()) {
    SetStatus<StatusId::NoTemplate>();
    return;
  }
  // Before anything is set aside: a name of a file that another program holds
  // could not be removed again.
  if (OpenInAnotherProgram(path)) {
    SetStatus<StatusId::OpenInAnotherProgram>();
    return;
  }
  PreviousWorkbook previous(path);
  if (!previous.SetAside()) {
    SetCopyStatus(GetLastError());
    return;
  }
  if (!PutTemplateCopy(templateFile.c_str(), path)) {
    const DWORD error = GetLastError();
    previous.Drop();  // trains.xlsx was not replaced
    SetCopyStatus(error);
    return;
  }

  ExcelTally = ExcelTallyRecord{};
  OpenWorkbook(path);
  bool trainsSaved = false;
  if (ExcelLink.ExcelApp == nullptr) {
    SetStatus<StatusId::CannotStartApplication>();
  } else if (ExcelLink.ExcelBook == nullptr) {
    QuitExcel();
    SetStatus<StatusId::CannotOpenWorkbook>();
  } else {
    trainsSaved = ExportAndCheck();
  }
  // Balances the initialisation made when the application was started.
  CoUninitialize();
  // An application that stopped answering is why whatever came after it failed.
  if (!trainsSaved && AppState.StatusIsError && ExcelTally.UnansweredCalls > 0)
    SetStatus<StatusId::NoAnswerFormat>(AnswerDeadlineSeconds());

  // A failure that brought no train into the saved workbook leaves the folder as it was.
  if (trainsSaved || !AppState.StatusIsError) {
    previous.Drop();
    return;
  }
  ConversionReport.Written = 0;
  if (!previous.PutBack()) {
    // The status keeps its cause and says where the workbook waits.
    const std::size_t room = sizeof AppState.StatusText - sizeof StatusPreviousKeptAside;
    if (std::strlen(AppState.StatusText) > room) AppState.StatusText[room] = '\0';
    AddToAppStatus(StatusPreviousKeptAside);
    ConversionReport.PreviousKeptAside = 1;
  }
}
