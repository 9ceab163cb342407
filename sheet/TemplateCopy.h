// The template put in trains.xlsx's place. It is copied first to a new file of
// its own beside the workbook (".trains.xlsx.copy", made exclusively, whatever
// stood at that name before: a leftover of a killed conversion, a link),
// marked as a template copy (TemplateCopyMark.h), then moved over trains.xlsx
// in one step, taking the replaced workbook's security (its permissions). So trains.xlsx always names a whole file,
// and no other name of the file it held (trains.xlsx.previous) is ever written:
// Windows' CopyFileA overwrites an existing target in place.
#pragma once

#include "platform/win32/Types.h"

// False, with GetLastError, when the template could not be put in place;
// trains.xlsx is then as it was and the temporary copy is gone.
// ERROR_SHARING_VIOLATION: another program has trains.xlsx open;
// ERROR_CANT_RESOLVE_FILENAME: the temporary's name is a link to another file;
// ERROR_BAD_FORMAT: the template is no package, so its copy cannot be marked.
bool PutTemplateCopy(LPCSTR templatePath, LPCSTR workbookPath);
