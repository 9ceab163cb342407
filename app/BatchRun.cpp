#include "app/BatchRun.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/BatchHints.h"
#include "app/ConversionSummary.h"
#include "app/ExitStatus.h"
#include "platform/entry/Display.h"
#include "platform/entry/Entry.h"
#include "platform/mfc/CStatusBar.h"
#include "platform/win32/FileApi.h"
#include "platform/win32/Window.h"
#include "res/Resource.h"
#include "sheet/ConversionReport.h"
#include "sheet/QuickCheck.h"
#include "sheet/ReferenceReport.h"
#include "state/AppState.h"
#include "state/ColumnTable.h"
#include "state/StatusTexts.h"

namespace {

// The end of a run whose options only chose a folder or columns.
constexpr char NothingConverted[] = "nothing was converted (add --convert to convert)";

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
  const StatusId status = AppState.ShownStatus;
  const bool error = StatusEntryOf(status).isError;
  // One stream per line, flushed, so that the two read in order when joined.
  if (error) {
    std::fprintf(stderr, "kestrix: %s\n%s", text.c_str(), HintsFor(status, line_).c_str());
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
    return ExitCode(ExitStatus::Failed);
  }
  // Refused before anything is run: the user could not pick it in the dialog.
  if (const std::string problem = FolderProblem(line); !problem.empty()) {
    std::fprintf(stderr, "kestrix: %s\n", problem.c_str());
    return ExitCode(ExitStatus::Refused);
  }
  if (std::string why; !platform::WindowsAvailable(&why)) {
    std::fprintf(stderr, "kestrix: %s\n", why.c_str());
    return ExitCode(ExitStatus::Refused);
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
    return ExitCode(ExitStatus::Failed);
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
  return ExitCode(reporter.LastStatusWasError() ? ExitStatus::Failed : ExitStatus::Done);
}
