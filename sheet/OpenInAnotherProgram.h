// Whether a spreadsheet program has the workbook open: the lock file that
// LibreOffice (".~lock.NAME#") or Excel ("~$NAME") keeps beside a document it
// has open. Windows refuses to replace a file that Excel holds, but neither
// system knows these files: the convert command asks before each replacement.
#pragma once

#include "platform/win32/Types.h"

// workbookPath: "...\\trains.xlsx".
bool OpenInAnotherProgram(LPCSTR workbookPath);
