#include "sheet/OpenInAnotherProgram.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "platform/win32/FileApi.h"
#include "platform/win32/FileHandle.h"
#include "platform/win32/LastError.h"

std::string OfficeLockFileBeside(LPCSTR workbookPath) {
  const char* slash = std::strrchr(workbookPath, '\\');
  const int folder = slash == nullptr ? 0 : static_cast<int>(slash - workbookPath + 1);
  const char* name = workbookPath + folder;
  for (const char* format : {"%.*s.~lock.%s#", "%.*s~$%s"}) {
    char lockFile[MAX_PATH + 16];
    std::snprintf(lockFile, sizeof lockFile, format, folder, workbookPath, name);
    if (GetFileAttributesA(lockFile) != INVALID_FILE_ATTRIBUTES) return lockFile;
  }
  return "";
}

bool OpenInAnotherProgram(LPCSTR workbookPath) {
  if (!OfficeLockFileBeside(workbookPath).empty()) return true;
  HANDLE probe = CreateFileA(workbookPath, DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, 0, nullptr);
  if (probe != INVALID_HANDLE_VALUE) {
    CloseHandle(probe);
    return false;
  }
  return GetLastError() == ERROR_SHARING_VIOLATION;
}
