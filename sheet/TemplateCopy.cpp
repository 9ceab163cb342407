#include "sheet/TemplateCopy.h"

#include <cstdio>
#include <cstring>

#include "platform/win32/FileApi.h"
#include "platform/win32/LastError.h"
#include "platform/win32/OwnName.h"
#include "sheet/OpenInAnotherProgram.h"
#include "sheet/TemplateCopyMark.h"

namespace {

// Moves the copy over the workbook. An existing workbook is replaced so that
// its security (a private workbook's permissions) goes to its successor.
bool PutInPlace(LPCSTR copy, LPCSTR workbookPath) {
  // A link in the workbook's place is replaced itself: Wine's ReplaceFileA
  // would reach, and remove, the file it names.
  if (LeadsElsewhereA(workbookPath)) return MoveFileExA(copy, workbookPath, MOVEFILE_REPLACE_EXISTING) != FALSE;
  if (ReplaceFileA(workbookPath, copy, nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) return true;
  switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:  // no workbook yet
      return MoveFileExA(copy, workbookPath, 0) != FALSE;
    case ERROR_UNABLE_TO_REMOVE_REPLACED:
      SetLastError(ERROR_SHARING_VIOLATION);
      return false;
    default:
      return false;
  }
}

}  // namespace

bool PutTemplateCopy(LPCSTR templatePath, LPCSTR workbookPath) {
  const char* slash = std::strrchr(workbookPath, '\\');
  const int folder = slash == nullptr ? 0 : static_cast<int>(slash - workbookPath + 1);
  char copy[MAX_PATH + 16];
  std::snprintf(copy, sizeof copy, "%.*s.%s.copy", folder, workbookPath, workbookPath + folder);

  // Only this conversion writes here (it holds the folder's lock): whatever
  // stands at the name is a leftover, and its name alone goes; a link to a
  // file elsewhere is refused (ERROR_CANT_RESOLVE_FILENAME), never followed.
  if (!DeleteOwnFileA(copy) && GetLastError() != ERROR_FILE_NOT_FOUND) {
    if (GetLastError() != ERROR_CANT_RESOLVE_FILENAME) SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  if (!CopyFileA(templatePath, copy, TRUE)) {
    const DWORD error = GetLastError();
    // A partial copy goes; a name that could not be cleared (a folder) stays.
    if (error != ERROR_FILE_EXISTS) DeleteFileA(copy);
    SetLastError(error == ERROR_FILE_EXISTS ? ERROR_ACCESS_DENIED : error);
    return false;
  }
  // Unmarked, a copy that a kill left would pass for a saved workbook.
  if (!MarkTemplateCopy(copy)) {
    DeleteOwnFileA(copy);
    SetLastError(ERROR_BAD_FORMAT);
    return false;
  }
  if (OpenInAnotherProgram(workbookPath)) {
    DeleteFileA(copy);
    SetLastError(ERROR_SHARING_VIOLATION);
    return false;
  }
  if (!PutInPlace(copy, workbookPath)) {
    const DWORD error = GetLastError();
    DeleteFileA(copy);
    SetLastError(error);
    return false;
  }
  return true;
}
