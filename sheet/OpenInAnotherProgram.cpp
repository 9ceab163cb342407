#include "sheet/OpenInAnotherProgram.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "platform/win32/FileApi.h"

bool OpenInAnotherProgram(LPCSTR workbookPath) {
  const char* slash = std::strrchr(workbookPath, '\\');
  const int folder = slash == nullptr ? 0 : static_cast<int>(slash - workbookPath + 1);
  const char* name = workbookPath + folder;
  for (const char* format : {"%.*s.~lock.%s#", "%.*s~$%s"}) {
    char lockFile[MAX_PATH + 16];
    std::snprintf(lockFile, sizeof lockFile, format, folder, workbookPath, name);
    if (GetFileAttributesA(lockFile) != INVALID_FILE_ATTRIBUTES) return true;
  }
  return false;
}
