// The workbook that trains.xlsx held before a conversion, kept under a second
// name beside it ("trains.xlsx.previous") until the conversion ends: dropped
// when the new workbook is kept, put back when the conversion fails, so that
// a failed conversion leaves the folder as it was. trains.xlsx itself always
// holds a whole file: the previous one, the template copy or the new one.
#pragma once

#include "platform/win32/Types.h"

class PreviousWorkbook {
 public:
  explicit PreviousWorkbook(LPCSTR workbookPath);

  // Before the template copy: keeps the current trains.xlsx, if there is one,
  // under the second name. First settles what a killed or failed conversion
  // left there: the earlier workbook goes back where trains.xlsx is missing or
  // only the template copy, and goes only where trains.xlsx is that workbook
  // itself or one that a conversion saved. False when the folder does not let
  // it keep the workbook (or trains.xlsx cannot be read to tell), or the
  // second name is a link to another file (ERROR_CANT_RESOLVE_FILENAME); the
  // error is GetLastError's, and no workbook was lost.
  bool SetAside();
  // The conversion keeps its workbook: the previous one goes.
  void Drop();
  // The conversion failed: trains.xlsx is again what it was before, or absent
  // when there was none. False when the folder refused, or another program
  // has trains.xlsx open: then the previous workbook is still under the second
  // name, for the next conversion to put back.
  bool PutBack();

 private:
  bool SettleLeftover();

  char path_[MAX_PATH];
  char aside_[MAX_PATH + 16];
  bool kept_ = false;
};
