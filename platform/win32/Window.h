// The window model. Every dialog and control is a window object with a class,
// an id, a text, styles, a rectangle in pixels, a parent and a visibility; an
// HWND names one. Handles are never reused, so a handle of a destroyed window
// is recognised as stale: calls on it fail as on Windows (0 / FALSE results).
//
// A child's rectangle is in its parent's client coordinates
// (platform::GetChildRect), a top-level window's in the screen's: the
// renderer shows it there, and puts it where the user moves it.
//
// Differs from Windows: one user-interface thread owns every window (no
// per-thread message queues, no posted messages); a window has no non-client
// area (frame, caption, borders: the renderer's), so its window rectangle is
// its client area's. Window classes are the built-in ones the program
// uses: "#32770" (dialog), "Button", "Static", "ComboBox", "msctls_statusbar32";
// any other class name makes CreateWindowExA abort with a message.
#pragma once

#include "platform/win32/Messages.h"
#include "platform/win32/Types.h"

#include <cstdint>

typedef struct HMENU__* HMENU;
typedef HICON HCURSOR;

#define GWLP_WNDPROC (-4)
#define GWLP_ID (-12)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GWLP_USERDATA (-21)

#define GW_HWNDNEXT 2
#define GW_CHILD 5

#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_RESTORE 9

// Creates a window of a built-in class. For a child window hMenu carries its
// control id. lpParam is not supported and must be null. Sends WM_CREATE.
HWND CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int x, int y, int nWidth,
                     int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam);
// Destroys the window and its children: WM_DESTROY goes to the window before
// its children, WM_NCDESTROY after them, as on Windows.
BOOL DestroyWindow(HWND hWnd);
BOOL IsWindow(HWND hWnd);
typedef BOOL (*WNDENUMPROC)(HWND, LPARAM);
// Calls lpEnumFunc with each top-level window that exists when the call
// starts, until it returns FALSE; then the result is FALSE, else TRUE.
// Differs from Windows: in creation order, not from top to bottom.
BOOL EnumWindows(WNDENUMPROC lpEnumFunc, LPARAM lParam);

LRESULT SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProcA(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// GWLP_WNDPROC, GWLP_ID, GWL_STYLE, GWL_EXSTYLE, GWLP_USERDATA; others abort.
LONG_PTR GetWindowLongPtrA(HWND hWnd, int nIndex);
LONG_PTR SetWindowLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong);

HWND GetDlgItem(HWND hDlg, int nIDDlgItem);
int GetDlgCtrlID(HWND hWnd);
HWND GetParent(HWND hWnd);
HWND GetWindow(HWND hWnd, UINT uCmd);  // GW_CHILD and GW_HWNDNEXT, in creation order
int GetClassNameA(HWND hWnd, LPSTR lpClassName, int nMaxCount);

int GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount);
int GetWindowTextLengthA(HWND hWnd);
BOOL SetWindowTextA(HWND hWnd, LPCSTR lpString);

BOOL GetClientRect(HWND hWnd, LPRECT lpRect);
// In screen coordinates.
BOOL GetWindowRect(HWND hWnd, LPRECT lpRect);
// x, y are in the parent's client coordinates, a top-level window's in the
// screen's.
BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint);

#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOACTIVATE 0x0010
// Moves and sizes as MoveWindow does (X, Y and cx, cy kept as they are with
// SWP_NOMOVE and SWP_NOSIZE). Differs from Windows: windows have no Z order
// and no activation, so hWndInsertAfter is not looked at and every call acts
// as with SWP_NOZORDER and SWP_NOACTIVATE; of the messages, only WM_SIZE is
// sent, when the size changes.
BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags);
BOOL ShowWindow(HWND hWnd, int nCmdShow);
BOOL IsWindowVisible(HWND hWnd);
// Calls on a stale handle fail with ERROR_INVALID_WINDOW_HANDLE.
//
// A minimised window keeps its client rectangle here (Windows gives an iconic
// window none), so that the program's minimised painting has an area to centre in.
BOOL IsIconic(HWND hWnd);
// Differs from Windows: FALSE for every window, as none is maximised here
// (ShowWindow has no SW_MAXIMIZE).
BOOL IsZoomed(HWND hWnd);

namespace platform {

// The rectangle of a window in its parent's client coordinates.
RECT GetChildRect(HWND hWnd);

}  // namespace platform
