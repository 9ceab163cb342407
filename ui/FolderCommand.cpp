#include "ui/FolderCommand.h"

#include "platform/shell/Shell.h"
#include "state/AppState.h"
#include "ui/KestrixDlg.h"

bool GetFolder() {
  BROWSEINFOA browse = {};
  browse.lpszTitle = "Select Simulation folder";
  browse.ulFlags = BIF_NEWDIALOGSTYLE | BIF_EDITBOX;
  OleInitialize(nullptr);
  bool stored = false;
  LPITEMIDLIST item = SHBrowseForFolderA(&browse);
  if (item != nullptr) {
    AppState.SimulationFolder[0] = '\0';
    stored = SHGetPathFromIDListA(item, AppState.SimulationFolder) != FALSE;
    CoTaskMemFree(item);
  }
  OleUninitialize();
  return stored;
}

void CKestrixDlg::OnChooseFolder() {
  GetFolder();
  AppState.FolderChosen = FolderChosenState::TestTheFolder;
  ReopenDialog();
}
