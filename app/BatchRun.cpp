#include "app/BatchRun.h"

#include <cstdio>
#include <string>
#include <vector>

#include "platform/entry/Display.h"
#include "platform/entry/Entry.h"
#include "platform/mfc/CStatusBar.h"
#include "platform/win32/FileApi.h"
#include "platform/win32/OwnName.h"
#include "platform/win32/Path.h"
#include "platform/win32/Window.h"
#include "res/Resource.h"
#include "sheet/ConversionReport.h"
#include "sheet/ConvertCommand.h"
#include "sheet/CrossCheck.h"
#include "sheet/OpenInAnotherProgram.h"
#include "sheet/QuickCheck.h"
#include "sheet/ReferenceReport.h"
#include "sheet/VisibleText.h"
#include "state/AppState.h"
#include "state/ColumnTable.h"
#include "state/StatusTexts.h"
#include "ui/KestrixDlg.h"

namespace {

// Paths as this system's users write them (platform::ShownPath); a control
// character in a name as an escape (sheet/VisibleText.h), never sent to the
// terminal.
// Its separators stay as they are: Windows' backslashes are not doubled.
std::string Shown(const std::string& path) {
  const std::string shown = platform::ShownPath(path);
  std::string visible;
  for (std::size_t from = 0;;) {
    const std::size_t separator = shown.find('\\', from);
    visible += VisibleText(std::string_view(shown).substr(from, separator - from));
    if (separator == std::string::npos) return visible;
    visible += '\\';
    from = separator + 1;
  }
}

// What the name finds: 0 nothing, 1 a file, 2 a folder, 3 a read-only file.
int Lookup(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return 0;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return 2;
  return (attributes & FILE_ATTRIBUTE_READONLY) != 0 ? 3 : 1;
}

std::string Hint(const std::string& text) { return "kestrix: hint: " + text + "\n"; }

// The end of a run whose options only chose a folder or columns.
constexpr char NothingConverted[] = "nothing was converted (add --convert to convert)";

// Why the template could not be copied to the folder's trains.xlsx.
std::string CopyHints() {
  if (Lookup(TemplateWorkbook) == 2) return Hint("Empty.xlsx in the working directory is a folder, not the template");
  const std::string folder = Shown(AppState.SimulationFolder);
  switch (Lookup(AppState.SimulationFolder)) {
    case 0:
      return Hint("there is no folder " + folder);
    case 2:
      break;
    default:
      return Hint(folder + " is a file, not a folder");
  }
  const std::string workbook = std::string(AppState.SimulationFolder) + "\\trains.xlsx";
  switch (Lookup(workbook)) {
    case 2:
      return Hint(Shown(workbook) + " is a folder: move it away to convert");
    case 3:
      return Hint(Shown(workbook) + " is read-only: make it writable to convert");
  }
  return Hint("the folder " + folder + " cannot be written");
}

// Where another program says it has trains.xlsx open: its lock file beside it.
std::string InUseHints() {
  const std::string path = OfficeLockFileBeside((std::string(AppState.SimulationFolder) + "\\trains.xlsx").c_str());
  if (path.empty()) return "";
  return Hint(Shown(path) + " says so: close the program, or remove that file if no program has it open");
}

// Which of the names beside trains.xlsx that a conversion makes is a link to
// another file, which it neither follows nor removes.
std::string LinkHints() {
  std::string hints;
  for (const char* name : {"trains.xlsx.previous", ".trains.xlsx.copy", "trains.xlsx.saving"}) {
    const std::string path = std::string(AppState.SimulationFolder) + "\\" + name;
    if (LeadsElsewhereA(path.c_str()))
      hints += Hint(Shown(path) + " is a link to another file: remove the link to convert");
  }
  return hints;
}

// For the error status text, the hint lines ("kestrix: hint: ...", each ending
// in "\n") that say what to do; empty where there is nothing to add.
std::string HintsFor(const std::string& status, const CommandLine& line) {
  const std::string aside = StatusPreviousKeptAside;
  if (status.size() > aside.size() && status.compare(status.size() - aside.size(), aside.size(), aside) == 0)
    return HintsFor(status.substr(0, status.size() - aside.size()), line) +
           Hint("the next conversion into " + Shown(AppState.SimulationFolder) +
                " puts it back as trains.xlsx, once the folder lets it");
  if (status == StatusNoFolder && !line.chooseFolder)
    return Hint("no simulation folder was chosen: give it with --folder DIR");
  if (status == StatusCannotCopyTemplate) return CopyHints();
  if (status == StatusTooManyOpenFiles) return Hint("raise the limit of open files (ulimit -n) and convert again");
  if (status == StatusLinkInFolder) return LinkHints();
  if (status == StatusOpenInAnotherProgram) return InUseHints();
  if (status == StatusLockNotALockFile)
    return Hint(Shown(std::string(AppState.SimulationFolder) + "\\trains.xlsx.lock") +
                " is not Kestrix's lock file: move it away to convert");
  return "";
}

// Every fault of the latest conversion, where the status names only the most
// serious: "; 2 spreadsheet operations failed; an error at line 14 of
// trains.json; 250 trains left out after the first 10000; 3 texts shortened".
std::string Faults() {
  auto counted = [](int count, const char* one, const char* many) {
    return "; " + std::to_string(count) + " " + Noun(count, one, many);
  };
  std::string faults;
  if (ConversionReport.FailedOperations > 0)
    faults +=
        counted(ConversionReport.FailedOperations, "spreadsheet operation failed", "spreadsheet operations failed");
  if (ConversionReport.ErrorLine > 0)
    faults += "; an error at line " + std::to_string(ConversionReport.ErrorLine) + " of trains.json";
  if (ConversionReport.TrainsLeftOut > 0)
    faults += counted(ConversionReport.TrainsLeftOut, "train", "trains") + " left out after the first " +
              std::to_string(ConversionReport.Trains);
  if (!ConversionReport.Shortened.empty())
    faults += counted(static_cast<int>(ConversionReport.Shortened.size()), "text shortened", "texts shortened");
  return faults;
}

// The line that sums up the latest conversion that wrote its workbook, such as
// "Wrote sim/trains.xlsx: 12 trains from ./trains.json; Wait 7 found, 3 not
// found, 2 empty; Stock 9 found, 1 not found, 2 empty" (no "0 empty"), with
// "./trains.json (not sim/trains.json)" where the folder's differs, and
// every fault of the run after it (Faults); empty when none did. The
// workbook's folder is named as the user named it: the item the Windows
// shell gives for a folder holds its full path.
std::string ConversionSummary(const CommandLine& line) {
  if (ConversionReport.Written == 0) return "";
  auto counts = [](const char* name, const ReferenceCounts& counts) {
    return std::string(name) + " " + std::to_string(counts.Found) + " found, " + std::to_string(counts.NotFound) +
           " not found" + (counts.Empty > 0 ? ", " + std::to_string(counts.Empty) + " empty" : "");
  };
  const int trains = ConversionReport.Trains;
  const std::string copied =
      ConversionReport.Template[0] != '\0' ? std::string(" (a copy of ") + Shown(ConversionReport.Template) + ")" : "";
  // A bare name is in the working directory.
  const std::string name = AppState.TrainsFileName;
  const std::string trainsFile = Shown(name.find_first_of("\\/") == std::string::npos ? ".\\" + name : name);
  std::string path = ConversionReport.Path;
  const std::string folder = AppState.SimulationFolder;
  if (line.chooseFolder && path.compare(0, folder.size(), folder) == 0) path = line.folder + path.substr(folder.size());
  const std::string workbook = Shown(path);
  // The folder's trains.json beside the workbook, named the same way.
  const std::string folderTrains = workbook.substr(0, workbook.size() - sizeof "trains.xlsx" + 1) + "trains.json";
  const std::string notFolders = ConversionReport.FolderTrainsDiffer != 0 ? " (not " + folderTrains + ")" : "";
  return "Wrote " + workbook + copied + ": " + std::to_string(trains) + (trains == 1 ? " train" : " trains") +
         " from " + trainsFile + notFolders + "; " + counts("Wait", CrossCheckCounts.Wait) + "; " +
         counts("Stock", CrossCheckCounts.Stock) + Faults();
}

// What keeps the folder option from being chosen at all, as a line without
// "kestrix: ", or empty: the folder browser offers only folders.
std::string FolderProblem(const CommandLine& line) {
  if (!line.chooseFolder) return "";
  switch (Lookup(line.folder)) {
    case 0:
      return "there is no folder " + Shown(line.folder);
    case 2:
      return "";
    default:
      return Shown(line.folder) + " is a file, not a folder";
  }
}

}  // namespace

void ScriptBatchRun(const CommandLine& line, platform::ScriptedUser& user) {
  for (const ColumnChoice& choice : line.columns) user.PickItem(ColumnTable[choice.column].comboId, choice.item);
  if (line.chooseFolder) user.PressButton(IDC_CHOOSE_FOLDER).AnswerFolderBrowser(line.folder);
  if (line.convert) user.PressButton(IDC_CONVERT);
  user.PressExit();
}

void StatusReporter::Watch(platform::ScriptedUser& user) {
  user.OnDialogShown([this](HWND dialog) { Report(dialog); });
}

void StatusReporter::Report(HWND dialog) {
  sawDialog_ = true;
  // The dialog's own status bar, the permanent window object of its bar.
  auto* bar = dynamic_cast<CStatusBar*>(CWnd::FromHandle(GetDlgItem(dialog, AFX_IDW_STATUS_BAR)));
  if (bar == nullptr) return;
  std::string text(bar->GetPaneText(0));
  // Without the text's line end, however the bar keeps it (Windows' shows a
  // line feed as a blank).
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  if (text.empty() || text == lastText_) return;
  lastText_ = text;
  bool error = bar->GetBkColor() == StatusErrorBackground;
  // One stream per line, flushed, so that the two read in order when joined.
  if (error) {
    std::fprintf(stderr, "kestrix: %s\n%s", text.c_str(), HintsFor(text, line_).c_str());
  } else {
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
  }
  lastWasError_ = error;
}

int RunBatch(const CommandLine& line, int argc, char** argv) {
  // The shell cannot give such a path back from the browser: refused before
  // anything is run, as nothing could be converted there.
  if (line.chooseFolder && line.folder.size() >= MAX_PATH) {
    std::fprintf(stderr, "kestrix: %s\n", StatusFolderTooLong);
    return 1;
  }
  // Refused before anything is run: the user could not pick it in the dialog.
  if (const std::string problem = FolderProblem(line); !problem.empty()) {
    std::fprintf(stderr, "kestrix: %s\n", problem.c_str());
    return 2;
  }
  if (std::string why; !platform::WindowsAvailable(&why)) {
    std::fprintf(stderr, "kestrix: %s\n", why.c_str());
    return 2;
  }
  platform::ScriptedUser user;
  ScriptBatchRun(line, user);
  StatusReporter reporter(line);
  reporter.Watch(user);
  platform::SetRenderer(&user);
  ConversionReport = ConversionReportRecord{};
  QuickCheckChosen = line.quickCheck;
  AfxWinMain(argc, argv);
  // Only a start-up that found no memory for trains.json shows no dialog; the
  // run log holds its message too.
  if (!reporter.SawDialog()) {
    std::fprintf(stderr, "kestrix: %s\n", StatusTrainsTooLargeForMemory);
    return 1;
  }
  if (std::string summary = ConversionSummary(line); !summary.empty()) {
    std::printf("%s\n", summary.c_str());
    if (line.report != CommandLine::Report::None) {
      const std::vector<ReportEntry> entries = ReferenceReport();
      std::fputs((line.report == CommandLine::Report::Tsv ? ReportTsv(entries) : ReportText(entries)).c_str(), stdout);
    }
    std::fflush(stdout);
  }
  // Options that only choose end without a word of the conversion they prepare.
  if (!line.convert) std::fprintf(stderr, "kestrix: %s\n", NothingConverted);
  return reporter.LastStatusWasError() ? 1 : 0;
}
