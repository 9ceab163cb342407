#include "app/KestrixApp.h"

#include <cstdio>
#include <string>

#include "app/ReadVersion.h"
#include "app/WriteLog.h"
#include "state/AppState.h"
#include "state/AppStatus.h"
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
    SetAppStatus<StatusId::CannotReadWorkingTrainsFile>();
  } else if (AppState.TrainsFileTooLarge != 0) {
    SetAppStatus<StatusId::TrainsFileTooLargeFormat>(LargestTrainsFile >> 20);
    AddToAppStatus(std::string(" (") + NoteWorkingTrainsFile + ")");
  }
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
  ClearAppStatus();
  AppState.FolderChosen = FolderChosenState::FillTheLists;
  ReadVersion();

  for (int column = 0; column < ColumnCount; ++column)
    CopyText(AppState.ColumnSettings.*ColumnTable[column].setting, ColumnTable[column].defaultSetting);
  SayWhyTheTrainsFileIsNotRead();

  CKestrixDlg dlg;
  m_pMainWnd = &dlg;
  dlg.DoModal();
  return FALSE;
}
