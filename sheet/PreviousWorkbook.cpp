#include "sheet/PreviousWorkbook.h"

#include <cstdio>

#include "platform/win32/FileApi.h"
#include "platform/win32/LastError.h"

PreviousWorkbook::PreviousWorkbook(LPCSTR workbookPath) {
  std::snprintf(path_, sizeof path_, "%s", workbookPath);
  std::snprintf(aside_, sizeof aside_, "%s.previous", workbookPath);
}

bool PreviousWorkbook::SetAside() {
  // A conversion killed midway left its previous workbook here. Where trains.xlsx
  // is gone it is the only one and goes back (a move that replaces nothing);
  // otherwise trains.xlsx holds a whole workbook and the leftover goes.
  MoveFileExA(aside_, path_, 0);
  DeleteFileA(aside_);

  // A second name costs no copy, and trains.xlsx stays in place meanwhile.
  if (CreateHardLinkA(aside_, path_, nullptr)) {
    kept_ = true;
    return true;
  }
  const DWORD error = GetLastError();
  if (error == ERROR_FILE_NOT_FOUND) return true;  // no previous workbook
  if (error != ERROR_NOT_SUPPORTED) return false;
  kept_ = CopyFileA(path_, aside_, FALSE) != FALSE;
  return kept_;
}

void PreviousWorkbook::Drop() {
  if (kept_) DeleteFileA(aside_);
  kept_ = false;
}

void PreviousWorkbook::PutBack() {
  if (kept_)
    MoveFileExA(aside_, path_, MOVEFILE_REPLACE_EXISTING);
  else
    DeleteFileA(path_);
  kept_ = false;
}
