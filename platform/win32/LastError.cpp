/*
 * Keeps a last-error code for each thread and translates errno values into Win32 codes. The
 * translators only return a code; storing it with SetLastError is up to the caller.
 */
#include "platform/win32/LastError.h"

#include <sys/stat.h>

#include <cerrno>

namespace {
thread_local DWORD lastError = ERROR_SUCCESS;
}

DWORD GetLastError() { return lastError; }

void SetLastError(DWORD dwErrCode) { lastError = dwErrCode; }

namespace platform {

DWORD Win32ErrorFromErrno(int error) {
  switch (error) {
    case 0:
      return ERROR_SUCCESS;
    case ENOENT:
      return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
      return ERROR_ACCESS_DENIED;
    case EEXIST:
      return ERROR_FILE_EXISTS;
    case ENOSPC:
    case EDQUOT:
      return ERROR_DISK_FULL;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    case ENAMETOOLONG:
      return ERROR_FILENAME_EXCED_RANGE;
    case EBADF:
      return ERROR_INVALID_HANDLE;
    case EBUSY:
      return ERROR_SHARING_VIOLATION;
    case EMFILE:
    case ENFILE:
      return ERROR_TOO_MANY_OPEN_FILES;
    default:
      // An errno without a case still comes out as a failure, not as ERROR_SUCCESS.
      return ERROR_ACCESS_DENIED;
  }
}

DWORD Win32ErrorForPath(int error, const std::string& posixPath) {
  if (error == ENOENT) {
    const std::size_t slash = posixPath.rfind('/');
    // The folder of "a/b" is "a", of "/b" the root, of a bare "b" the working directory. If it
    // exists, the file alone is missing and the plain translation holds.
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : posixPath.substr(0, slash);
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return ERROR_PATH_NOT_FOUND;
  }
  return Win32ErrorFromErrno(error);
}

}  // namespace platform
