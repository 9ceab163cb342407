// System metrics the program asks for.
#pragma once

#include "platform/win32/Types.h"

#define SM_CXICON 11
#define SM_CYICON 12

// SM_CXICON and SM_CYICON (32, the standard icon size at 96 dpi); any other
// index aborts with a message.
int GetSystemMetrics(int nIndex);
