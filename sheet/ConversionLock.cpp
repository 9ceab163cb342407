#include "sheet/ConversionLock.h"

#include <cstdio>

#include "platform/win32/FileHandle.h"
#include "platform/win32/LastError.h"
#include "platform/win32/OwnName.h"

ConversionLock::ConversionLock(LPCSTR workbookPath) {
  char lockPath[MAX_PATH + 8];
  std::snprintf(lockPath, sizeof lockPath, "%s.lock", workbookPath);
  // A link under the lock's name is never opened: Wine would delete what it names.
  if (LeadsElsewhereA(lockPath)) {
    error_ = ERROR_CANT_RESOLVE_FILENAME;
    return;
  }
  HANDLE handle = CreateFileA(lockPath, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (handle == INVALID_HANDLE_VALUE)
    error_ = GetLastError();
  else
    handle_ = handle;
}

ConversionLock::~ConversionLock() {
  if (handle_ != nullptr) CloseHandle(handle_);
}
