// Painting. A window's device context records what the program draws into it;
// BeginPaint starts a fresh record for the window, and renderers replay the
// record (platform::GetPaintedIcons) on top of the controls. Only what the
// program draws is supported: icons.
#pragma once

#include <vector>

#include "platform/win32/Types.h"

struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
};
typedef PAINTSTRUCT* LPPAINTSTRUCT;

HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint);
BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint);
// Draws the icon at its SM_CXICON x SM_CYICON size with its top left at x, y.
BOOL DrawIcon(HDC hDC, int X, int Y, HICON hIcon);

namespace platform {

struct PaintedIcon {
  int x;
  int y;
  HICON icon;
};
// What the latest paint of the window drew (empty after BeginPaint until
// something is drawn, and for a stale handle).
std::vector<PaintedIcon> GetPaintedIcons(HWND hWnd);

}  // namespace platform
