// The convert command's hold on one folder's trains.xlsx: a lock file beside it,
// open with no sharing for the whole conversion, so that a second conversion
// into the same folder finds it taken and touches nothing.
#pragma once

#include "platform/win32/Types.h"

class ConversionLock {
 public:
  // Takes the lock for the workbook at workbookPath ("...\\trains.xlsx").
  explicit ConversionLock(LPCSTR workbookPath);
  ~ConversionLock();  // releases it; the lock file goes with it
  ConversionLock(const ConversionLock&) = delete;
  ConversionLock& operator=(const ConversionLock&) = delete;

  bool Held() const { return handle_ != nullptr; }
  // Why it is not held: ERROR_SHARING_VIOLATION while another conversion holds
  // it, ERROR_CANT_RESOLVE_FILENAME where the lock's name is a link to another
  // file, else what the folder answered (a missing folder, no write access, ...).
  DWORD Error() const { return error_; }

 private:
  HANDLE handle_ = nullptr;
  DWORD error_ = 0;
};
