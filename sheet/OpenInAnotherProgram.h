// Whether another program has the workbook open, so that it must not be set
// aside or replaced: a spreadsheet's handle that does not share deleting (as
// Excel holds its document; Windows would refuse the replacement, and the name
// set aside could not be removed again), or the lock file that LibreOffice
// (".~lock.NAME#") or Excel ("~$NAME") keeps beside a document it has open,
// which no system's share modes show. The convert command asks before each
// replacement.
#pragma once

#include <string>

#include "platform/win32/Types.h"

// workbookPath: "...\\trains.xlsx". A missing workbook is open nowhere.
bool OpenInAnotherProgram(LPCSTR workbookPath);

// The office lock file that stands beside the workbook, or "" where none does.
std::string OfficeLockFileBeside(LPCSTR workbookPath);
