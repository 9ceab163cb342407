// Window messages and control notifications: Windows' own (user32, and
// comctl32 for the common controls').
#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>
