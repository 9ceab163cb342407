#include "app/KestrixApp.h"

#include <cstdio>

#include "app/ReadVersion.h"
#include "app/WriteLog.h"
#include "state/AppState.h"
#include "state/ColumnTable.h"
#include "state/StatusTexts.h"
#include "traindata/TrainsFile.h"
#include "ui/KestrixDlg.h"

BEGIN_MESSAGE_MAP(CKestrixApp, CWinApp)
ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

CKestrixApp theApp;

namespace {

template <std::size_t Width>
void CopyText(char (&target)[Width], const char* text) {
  std::snprintf(target, Width, "%s", text);
}

// A trains.json in the working directory that start-up could not read is
// said in the first dialog, not only at the first conversion.
void SayWhyTheTrainsFileIsNotRead() {
  if (AppState.TrainsFileUnreadable != 0) {
    CopyText(AppState.StatusText, StatusCannotReadWorkingTrainsFile);
  } else if (AppState.TrainsFileTooLarge != 0) {
    char tooLarge[64];
    std::snprintf(tooLarge, sizeof tooLarge, StatusTrainsFileTooLargeFormat, LargestTrainsFile >> 20);
    std::snprintf(AppState.StatusText, sizeof AppState.StatusText, "%s (%s)", tooLarge, NoteWorkingTrainsFile);
  } else {
    return;
  }
  AppState.StatusIsError = 1;
}

}  // namespace

BOOL CKestrixApp::InitInstance() {
  INITCOMMONCONTROLSEX controls;
  controls.dwSize = sizeof(controls);
  controls.dwICC = ICC_WIN95_CLASSES;
  InitCommonControlsEx(&controls);

  CWinApp::InitInstance();
  AfxEnableControlContainer();
  SetRegistryKey("Local AppWizard-Generated Applications");

  WriteLog("", "");

  int32_t size = 0;
  if (!TakeWorkingTrainsFile(size)) {
    std::snprintf(AppState.MessageBuffer, sizeof AppState.MessageBuffer, "m\xE9moire %d insuffisante\n",
                  static_cast<int>(size));
    WriteLog("ERR", AppState.MessageBuffer);
    return FALSE;
  }

  CopyText(AppState.SimulationFolder, NoFolderChosen);
  AppState.StatusText[0] = '\0';
  AppState.StatusIsError = 0;
  AppState.FolderChosen = 0;
  ReadVersion();

  for (int column = 0; column < ColumnCount; ++column)
    CopyText(AppState.ColumnSettings.*ColumnTable[column].setting, ColumnTable[column].defaultSetting);
  SayWhyTheTrainsFileIsNotRead();

  CKestrixDlg dlg;
  m_pMainWnd = &dlg;
  dlg.DoModal();
  return FALSE;
}
