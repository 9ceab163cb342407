// Common-control registration. The classes are built in, so registration only
// checks the structure, as Windows does.
#pragma once

#include "platform/win32/Types.h"

struct INITCOMMONCONTROLSEX {
  DWORD dwSize;
  DWORD dwICC;
};
typedef INITCOMMONCONTROLSEX* LPINITCOMMONCONTROLSEX;

#define ICC_WIN95_CLASSES 0x000000FF

// FALSE when dwSize is not sizeof(INITCOMMONCONTROLSEX) (8).
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce);
