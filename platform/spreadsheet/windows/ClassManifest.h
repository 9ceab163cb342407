// The resource id of the manifest that names our spreadsheet application
// "Excel.Application" in an activation context (type RT_MANIFEST). Ids 1 to
// 16 are the system's: 1 is the program's own manifest.
#pragma once

#define IDR_SPREADSHEET_CLASS_MANIFEST 101
