#include "platform/win32/Monitor.h"

#include "platform/win32/Renderer.h"

namespace {

// The handle of the one monitor.
HMONITOR const kMonitor = reinterpret_cast<HMONITOR>(static_cast<std::uintptr_t>(1));

}  // namespace

HMONITOR MonitorFromWindow(HWND, DWORD) { return platform::FindRenderer() != nullptr ? kMonitor : nullptr; }

BOOL GetMonitorInfoA(HMONITOR hMonitor, LPMONITORINFO lpmi) {
  platform::Renderer* renderer = platform::FindRenderer();
  if (hMonitor != kMonitor || renderer == nullptr || lpmi == nullptr || lpmi->cbSize != sizeof(MONITORINFO))
    return FALSE;
  const platform::ScreenAreas screen = renderer->Screen();
  lpmi->rcMonitor = screen.screen;
  lpmi->rcWork = screen.work;
  lpmi->dwFlags = MONITORINFOF_PRIMARY;
  return TRUE;
}
