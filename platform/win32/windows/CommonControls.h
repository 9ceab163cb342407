// Common-control registration: Windows' own (comctl32).
#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>
