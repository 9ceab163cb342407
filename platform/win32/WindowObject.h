// The window object behind an HWND, for the window classes' own code in this
// folder. Program code uses the calls of Window.h.
#pragma once

#include <string>
#include <vector>

#include "platform/win32/DialogTemplate.h"
#include "platform/win32/Paint.h"
#include "platform/win32/StatusBar.h"
#include "platform/win32/Window.h"

namespace platform::detail {

struct ComboState {
  std::vector<std::string> items;
  int curSel = -1;
};

struct StatusBarState {
  std::vector<StatusBarPart> parts{StatusBarPart{-1, std::string(), 0}};
  COLORREF bkColor = CLR_DEFAULT;
};

struct WindowObject {
  HWND handle = nullptr;
  std::string className;
  int id = 0;
  std::string text;
  DWORD style = 0;
  DWORD exStyle = 0;
  RECT rect{};          // in the parent's client coordinates
  HWND parent = nullptr;  // child windows
  HWND owner = nullptr;   // top-level windows
  std::vector<HWND> children;  // creation order
  WNDPROC proc = nullptr;
  LONG_PTR userData = 0;
  HICON iconBig = nullptr;
  HICON iconSmall = nullptr;
  DialogFont font{nullptr, 0};
  std::vector<PaintedIcon> painted;
  ComboState combo;
  StatusBarState statusBar;
};

// The live window of that handle, or nullptr (and ERROR_INVALID_WINDOW_HANDLE).
WindowObject* FindWindowObject(HWND hWnd);

// The procedures of the built-in classes.
LRESULT ComboBoxProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT StatusBarProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT DialogProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Copies text into a caller's buffer of size characters, NUL included, as
// WM_GETTEXT does; returns the characters copied.
int CopyTextOut(const std::string& text, LPSTR buffer, std::size_t size);

}  // namespace platform::detail
