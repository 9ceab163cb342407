#include "platform/win32/Paint.h"

#include <cstring>

#include "platform/win32/Icon.h"
#include "platform/win32/WindowObject.h"

// A window's device context is named by the window's own handle value.
namespace {

HWND WindowOfDC(HDC hDC) { return reinterpret_cast<HWND>(hDC); }

}  // namespace

HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint) {
  platform::detail::WindowObject* w = platform::detail::FindWindowObject(hWnd);
  if (w == nullptr) return nullptr;
  w->painted.clear();
  std::memset(lpPaint, 0, sizeof *lpPaint);
  lpPaint->hdc = reinterpret_cast<HDC>(hWnd);
  GetClientRect(hWnd, &lpPaint->rcPaint);
  return lpPaint->hdc;
}

BOOL EndPaint(HWND hWnd, const PAINTSTRUCT*) { return IsWindow(hWnd); }

BOOL DrawIcon(HDC hDC, int X, int Y, HICON hIcon) {
  platform::detail::WindowObject* w = platform::detail::FindWindowObject(WindowOfDC(hDC));
  if (w == nullptr || platform::GetIconImages(hIcon).empty()) return FALSE;
  w->painted.push_back(platform::PaintedIcon{X, Y, hIcon});
  return TRUE;
}

namespace platform {

std::vector<PaintedIcon> GetPaintedIcons(HWND hWnd) {
  detail::WindowObject* w = detail::FindWindowObject(hWnd);
  return w ? w->painted : std::vector<PaintedIcon>();
}

}  // namespace platform
