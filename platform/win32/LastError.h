// The calling thread's last-error code and the Win32 error codes this layer sets.
#pragma once

#include <string>

#include "platform/win32/Types.h"

#define ERROR_SUCCESS 0
#define ERROR_FILE_NOT_FOUND 2
#define ERROR_PATH_NOT_FOUND 3
#define ERROR_TOO_MANY_OPEN_FILES 4
#define ERROR_ACCESS_DENIED 5
#define ERROR_INVALID_HANDLE 6
#define ERROR_NOT_ENOUGH_MEMORY 8
#define ERROR_BAD_FORMAT 11
#define ERROR_NO_MORE_FILES 18
#define ERROR_WRITE_FAULT 29
#define ERROR_SHARING_VIOLATION 32
#define ERROR_LOCK_VIOLATION 33
#define ERROR_NOT_SUPPORTED 50
#define ERROR_FILE_EXISTS 80
#define ERROR_INVALID_PARAMETER 87
#define ERROR_DISK_FULL 112
#define ERROR_INSUFFICIENT_BUFFER 122
#define ERROR_INVALID_NAME 123
#define ERROR_MOD_NOT_FOUND 126
#define ERROR_FILENAME_EXCED_RANGE 206
#define ERROR_FILE_TOO_LARGE 223
#define ERROR_INVALID_FLAGS 1004
#define ERROR_NO_UNICODE_TRANSLATION 1113
#define ERROR_UNABLE_TO_REMOVE_REPLACED 1175
#define ERROR_UNABLE_TO_MOVE_REPLACEMENT 1176
#define ERROR_INVALID_WINDOW_HANDLE 1400
#define ERROR_TLW_WITH_WSCHILD 1406
#define ERROR_CONTROL_ID_NOT_FOUND 1421
#define ERROR_RESOURCE_TYPE_NOT_FOUND 1813
#define ERROR_CANT_RESOLVE_FILENAME 1921

// Per thread, as on Windows.
DWORD GetLastError();
void SetLastError(DWORD dwErrCode);

namespace platform {

// The Win32 error code that stands for a POSIX errno value from a file operation.
// ENOENT gives ERROR_FILE_NOT_FOUND; Win32ErrorForPath tells a missing folder.
DWORD Win32ErrorFromErrno(int error);
// The same for an operation on posixPath: a missing file in a missing folder is
// a missing path (ERROR_PATH_NOT_FOUND), as Windows reports it.
DWORD Win32ErrorForPath(int error, const std::string& posixPath);

}  // namespace platform
