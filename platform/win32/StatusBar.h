// The "msctls_statusbar32" window class: parts (SB_SETPARTS, right edges in
// pixels, -1 = to the right border), part texts (SB_SETTEXTA / SB_GETTEXTA /
// SB_GETTEXTLENGTHA, low byte of wParam the part, high byte the drawing type)
// and the background colour (SB_SETBKCOLOR, CLR_DEFAULT for the system colour;
// returns the previous colour). Renderers and tests read the state back here.
#pragma once

#include <string>
#include <vector>

#include "platform/win32/Types.h"

namespace platform {

// CLR_DEFAULT until SB_SETBKCOLOR sets a colour.
COLORREF GetStatusBarBkColor(HWND statusBar);

struct StatusBarPart {
  int right;  // right edge in pixels, -1 = the bar's right border
  std::string text;
  UINT type;  // SBT_* drawing type given with the text
};
std::vector<StatusBarPart> GetStatusBarParts(HWND statusBar);

// The height of a status bar laid along its parent's bottom edge.
constexpr int kStatusBarHeight = 20;
inline int StatusBarHeight(HWND) { return kStatusBarHeight; }

}  // namespace platform
