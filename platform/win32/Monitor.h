// Monitors and their work areas: where a window may be placed so that the
// desktop's panels and docks leave it in view.
//
// Differs from Windows: there is one monitor, the screen of the renderer in
// use (platform/win32/Renderer.h), and every window counts as on it; while no
// renderer is set there is none.
#pragma once

#include "platform/win32/Types.h"

typedef struct HMONITOR__* HMONITOR;

#define MONITOR_DEFAULTTONULL 0x00000000
#define MONITOR_DEFAULTTOPRIMARY 0x00000001
#define MONITOR_DEFAULTTONEAREST 0x00000002

#define MONITORINFOF_PRIMARY 0x00000001

struct MONITORINFO {
  DWORD cbSize;  // sizeof(MONITORINFO), set by the caller
  RECT rcMonitor;
  RECT rcWork;
  DWORD dwFlags;
};
typedef MONITORINFO* LPMONITORINFO;

// The monitor; nullptr while no renderer is set, whatever dwFlags says.
HMONITOR MonitorFromWindow(HWND hwnd, DWORD dwFlags);
// FALSE for a handle that names no monitor or a cbSize other than
// sizeof(MONITORINFO).
BOOL GetMonitorInfoA(HMONITOR hMonitor, LPMONITORINFO lpmi);
