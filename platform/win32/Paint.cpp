#include "platform/win32/Paint.h"

#include <cstring>
#include <memory>

#include "platform/win32/Icon.h"
#include "platform/win32/WindowObject.h"

namespace {

// A window's device context is named by the window's own handle value.
HWND WindowOfDC(HDC hDC) { return reinterpret_cast<HWND>(hDC); }

// What a window's device context recorded since its latest BeginPaint.
struct PaintRecord : platform::detail::WindowData {
  std::vector<platform::PaintedIcon> icons;
};

// The window's record, made when first needed; only this file makes one.
PaintRecord& RecordOf(platform::detail::WindowObject& w) {
  if (!w.paint) w.paint = std::make_unique<PaintRecord>();
  return static_cast<PaintRecord&>(*w.paint);
}

}  // namespace

HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint) {
  platform::detail::WindowObject* w = platform::detail::FindWindowObject(hWnd);
  if (w == nullptr) return nullptr;
  RecordOf(*w).icons.clear();
  std::memset(lpPaint, 0, sizeof *lpPaint);
  lpPaint->hdc = reinterpret_cast<HDC>(hWnd);
  lpPaint->rcPaint = platform::detail::ClientRect(*w);
  return lpPaint->hdc;
}

BOOL EndPaint(HWND hWnd, const PAINTSTRUCT*) { return platform::detail::HasWindowObject(hWnd); }

BOOL DrawIcon(HDC hDC, int X, int Y, HICON hIcon) {
  platform::detail::WindowObject* w = platform::detail::FindWindowObject(WindowOfDC(hDC));
  if (w == nullptr || platform::GetIconImages(hIcon).empty()) return FALSE;
  RecordOf(*w).icons.push_back(platform::PaintedIcon{X, Y, hIcon});
  return TRUE;
}

namespace platform {

std::vector<PaintedIcon> GetPaintedIcons(HWND hWnd) {
  detail::WindowObject* w = detail::FindWindowObject(hWnd);
  if (w == nullptr || !w->paint) return std::vector<PaintedIcon>();
  return static_cast<const PaintRecord&>(*w->paint).icons;
}

}  // namespace platform
