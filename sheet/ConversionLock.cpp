#include "sheet/ConversionLock.h"

#include <cstdio>

#include "platform/win32/FileHandle.h"
#include "platform/win32/LastError.h"

ConversionLock::ConversionLock(LPCSTR workbookPath) {
  char lockPath[MAX_PATH + 8];
  std::snprintf(lockPath, sizeof lockPath, "%s.lock", workbookPath);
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
