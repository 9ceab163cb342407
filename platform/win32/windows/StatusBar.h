// The status bar common control: Windows' own (comctl32).
#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

namespace platform {

// The height of a status bar laid along its parent's bottom edge: the one
// the control gives itself for its font, once told that its parent's size
// may have changed.
int StatusBarHeight(HWND statusBar);

}  // namespace platform
