#include "app/KestrixApp.h"

#include <cstdio>

#include "app/AppState.h"
#include "app/ReadVersion.h"
#include "app/TrainsFile.h"
#include "app/WriteLog.h"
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
    std::snprintf(AppState.MessageBuffer, sizeof AppState.MessageBuffer,
                  "m\xE9moire %d insuffisante\n", static_cast<int>(size));
    WriteLog("ERR", AppState.MessageBuffer);
    return FALSE;
  }

  CopyText(AppState.SimulationFolder, "Choose Folder");
  AppState.StatusText[0] = '\0';
  AppState.StatusIsError = 0;
  AppState.FolderChosen = 0;
  ReadVersion();

  ColumnSettingsRecord& columns = AppState.ColumnSettings;
  CopyText(columns.ColTrainName, "01");
  CopyText(columns.ColType, "02");
  CopyText(columns.ColWait, "03");
  CopyText(columns.ColEnter, "04");
  CopyText(columns.ColEnterTime, "05");
  CopyText(columns.ColExit, "06");
  CopyText(columns.ColExitTime, "07");
  CopyText(columns.ColStock, "08");
  CopyText(columns.ColNotes, "09");

  CKestrixDlg dlg;
  m_pMainWnd = &dlg;
  dlg.DoModal();
  return FALSE;
}
