#include "platform/win32/OwnName.h"

#include <sys/stat.h>

#include <new>
#include <string>

#include "platform/win32/FileApi.h"
#include "platform/win32/LastError.h"
#include "platform/win32/Path.h"

// POSIX never follows a link when it deletes or renames a name; only an open
// follows it.
BOOL LeadsElsewhereA(LPCSTR lpFileName) {
  if (lpFileName == nullptr) return FALSE;
  try {
    const std::string path = platform::PosixPath(lpFileName);
    struct stat st;
    return !path.empty() && ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode) ? TRUE : FALSE;
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
}

BOOL DeleteOwnFileA(LPCSTR lpFileName) { return DeleteFileA(lpFileName); }
