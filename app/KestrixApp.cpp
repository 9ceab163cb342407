#include "app/KestrixApp.h"

#include <cstdio>

#include "app/ReadVersion.h"
#include "app/WriteLog.h"
#include "state/AppState.h"
#include "state/ColumnTable.h"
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

  CopyText(AppState.TrainsFileName, "trains.json");
  int32_t size = 0;
  if (!UnwrapTrainsJson(size)) {
    std::snprintf(AppState.MessageBuffer, sizeof AppState.MessageBuffer, "m\xE9moire %d insuffisante\n",
                  static_cast<int>(size));
    WriteLog("ERR", AppState.MessageBuffer);
    return FALSE;
  }
  AppState.TrainsFromFolder = AppState.TrainsFileMissing;

  CopyText(AppState.SimulationFolder, NoFolderChosen);
  AppState.StatusText[0] = '\0';
  AppState.StatusIsError = 0;
  AppState.FolderChosen = 0;
  ReadVersion();

  for (int column = 0; column < ColumnCount; ++column)
    CopyText(AppState.ColumnSettings.*ColumnTable[column].setting, ColumnTable[column].defaultSetting);

  CKestrixDlg dlg;
  m_pMainWnd = &dlg;
  dlg.DoModal();
  return FALSE;
}
