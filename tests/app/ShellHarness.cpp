#include "tests/app/ShellHarness.h"

#include <filesystem>

#include "platform/entry/Entry.h"
#include "platform/mfc/CStatusBar.h"
#include "platform/win32/ComboBox.h"
#include "platform/win32/StatusBar.h"
#include "platform/win32/Window.h"
#include "res/Resource.h"
#include "state/AppState.h"
#include "state/ColumnTable.h"
#include "traindata/TrainsFile.h"

bool WorkingDirectoryTest::Exists(const std::string& path) { return std::filesystem::exists(path); }

namespace {

std::string WindowText(HWND window) {
  char text[1024] = "";
  GetWindowTextA(window, text, sizeof text);
  return text;
}

}  // namespace

Generation ReadGeneration(HWND dialog) {
  Generation shown;
  shown.folder = WindowText(GetDlgItem(dialog, IDC_FOLDER_TEXT));
  shown.version = WindowText(GetDlgItem(dialog, IDC_VERSION_TEXT));
  for (const ColumnSpec& column : ColumnTable) {
    HWND combo = GetDlgItem(dialog, column.comboId);
    shown.columnTexts.push_back(WindowText(combo));
    shown.lists.push_back(platform::GetComboItems(combo));
  }
  HWND bar = GetDlgItem(dialog, AFX_IDW_STATUS_BAR);
  std::vector<platform::StatusBarPart> parts = platform::GetStatusBarParts(bar);
  shown.status = parts.empty() ? "" : parts[0].text;
  shown.statusColor = platform::GetStatusBarBkColor(bar);
  GetWindowRect(dialog, &shown.place);
  return shown;
}

void RunProgramQuietly(platform::ScriptedUser& user) {
  platform::SetRenderer(&user);
  char name[] = "kestrix";
  char* argv[] = {name, nullptr};
  AfxWinMain(1, argv);
}

std::vector<Generation> RunProgram(platform::ScriptedUser& user) {
  std::vector<Generation> shown;
  user.OnDialogShown([&shown](HWND dialog) { shown.push_back(ReadGeneration(dialog)); });
  RunProgramQuietly(user);
  return shown;
}

std::vector<std::string> FullList() { return {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11"}; }
