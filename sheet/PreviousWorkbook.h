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
  // under the second name. Clears first what a killed conversion left there
  // (putting it back where it is the only workbook). False when the folder
  // does not let it keep the workbook; then nothing was changed.
  bool SetAside();
  // The conversion keeps its workbook: the previous one goes.
  void Drop();
  // The conversion failed: trains.xlsx is again what it was before, or absent
  // when there was none.
  void PutBack();

 private:
  char path_[MAX_PATH];
  char aside_[MAX_PATH + 16];
  bool kept_ = false;
};
