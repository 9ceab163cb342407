#include "app/BatchRun.h"

#include <cstdio>
#include <string>

#include "platform/entry/Entry.h"
#include "platform/mfc/CStatusBar.h"
#include "platform/win32/StatusBar.h"
#include "platform/win32/Window.h"
#include "res/Resource.h"
#include "state/ColumnTable.h"
#include "ui/KestrixDlg.h"

void ScriptBatchRun(const CommandLine& line, platform::ScriptedUser& user) {
  for (const ColumnChoice& choice : line.columns)
    user.PickItem(ColumnTable[choice.column].comboId, choice.item);
  if (line.chooseFolder) user.PressButton(IDC_CHOOSE_FOLDER).AnswerFolderBrowser(line.folder);
  if (line.convert) user.PressButton(IDC_CONVERT);
  user.PressExit();
}

void StatusReporter::Watch(platform::ScriptedUser& user) {
  user.OnDialogShown([this](HWND dialog) { Report(dialog); });
}

void StatusReporter::Report(HWND dialog) {
  HWND bar = GetDlgItem(dialog, AFX_IDW_STATUS_BAR);
  std::vector<platform::StatusBarPart> parts = platform::GetStatusBarParts(bar);
  if (parts.empty() || parts[0].text.empty()) return;

  std::string text = parts[0].text;
  if (!text.empty() && text.back() == '\n') text.pop_back();
  if (!text.empty() && text.back() == '\r') text.pop_back();
  bool error = platform::GetStatusBarBkColor(bar) == StatusErrorBackground;
  std::printf("%s\n", text.c_str());
  std::fflush(stdout);
  if (error) std::fprintf(stderr, "%s\n", text.c_str());
  lastWasError_ = error;
}

int RunBatch(const CommandLine& line, int argc, char** argv) {
  // The shell cannot give such a path back from the browser: refused before
  // anything is run, as nothing could be converted there.
  if (line.chooseFolder && line.folder.size() >= MAX_PATH) {
    std::printf("Folder path too long\n");
    std::fflush(stdout);
    std::fprintf(stderr, "Folder path too long\n");
    return 1;
  }
  platform::ScriptedUser user;
  ScriptBatchRun(line, user);
  StatusReporter reporter;
  reporter.Watch(user);
  platform::SetRenderer(&user);
  AfxWinMain(argc, argv);
  return reporter.LastStatusWasError() ? 1 : 0;
}
