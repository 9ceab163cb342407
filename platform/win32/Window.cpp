#include "platform/win32/Window.h"

#include <strings.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/win32/LastError.h"
#include "platform/win32/Paint.h"
#include "platform/win32/WindowObject.h"

namespace platform::detail {
namespace {

const WindowClass kButtonClass{"Button", &DefWindowProcA, nullptr};
const WindowClass kStaticClass{"Static", &DefWindowProcA, nullptr};

const WindowClass* const kClasses[] = {&kDialogClass, &kButtonClass, &kStaticClass, &kComboBoxClass, &kStatusBarClass};

const WindowClass* FindClass(LPCSTR name) {
  for (const WindowClass* c : kClasses) {
    if (strcasecmp(c->name, name) == 0) return c;
  }
  return nullptr;
}

void DestroyTree(HWND hWnd) {
  SendMessageA(hWnd, WM_DESTROY, 0, 0);
  WindowObject* w = FindWindowObject(hWnd);
  if (w == nullptr) return;
  // Children destroy themselves in reverse creation order; copy, since each
  // removes itself from the list.
  std::vector<HWND> children = w->children;
  for (auto it = children.rbegin(); it != children.rend(); ++it) DestroyTree(*it);
  SendMessageA(hWnd, WM_NCDESTROY, 0, 0);
  w = FindWindowObject(hWnd);
  if (w == nullptr) return;
  if (WindowObject* parent = w->parent ? FindWindowObject(w->parent) : nullptr) {
    std::erase(parent->children, hWnd);
  }
  RemoveWindowObject(hWnd);
}

}  // namespace
}  // namespace platform::detail

using platform::detail::FindWindowObject;
using platform::detail::WindowObject;

HWND CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int x, int y, int nWidth,
                     int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE, LPVOID lpParam) {
  const auto* windowClass = platform::detail::FindClass(lpClassName ? lpClassName : "");
  if (windowClass == nullptr) {
    std::fprintf(stderr, "CreateWindowExA: window class \"%s\" is not supported\n",
                 lpClassName ? lpClassName : "(null)");
    std::abort();
  }
  if (lpParam != nullptr) {
    std::fprintf(stderr, "CreateWindowExA: creation parameters are not supported\n");
    std::abort();
  }
  WindowObject* parent = nullptr;
  if (hWndParent != nullptr) {
    parent = FindWindowObject(hWndParent);
    if (parent == nullptr) return nullptr;
  }
  if ((dwStyle & WS_CHILD) && parent == nullptr) {
    SetLastError(ERROR_TLW_WITH_WSCHILD);
    return nullptr;
  }
  auto object = std::make_unique<WindowObject>();
  object->className = windowClass->name;
  object->text = lpWindowName ? lpWindowName : "";
  object->style = dwStyle;
  object->exStyle = dwExStyle;
  object->rect = RECT{x, y, x + nWidth, y + nHeight};
  object->proc = windowClass->proc;
  if (windowClass->makeData != nullptr) object->classData = windowClass->makeData();
  if (dwStyle & WS_CHILD) {
    object->parent = hWndParent;
    object->id = static_cast<int>(reinterpret_cast<std::intptr_t>(hMenu));
  } else {
    object->owner = hWndParent;
  }
  HWND hWnd = platform::detail::AddWindowObject(std::move(object));
  if (dwStyle & WS_CHILD) parent->children.push_back(hWnd);
  if (SendMessageA(hWnd, WM_CREATE, 0, 0) == -1) {
    DestroyWindow(hWnd);
    return nullptr;
  }
  return hWnd;
}

BOOL DestroyWindow(HWND hWnd) {
  if (FindWindowObject(hWnd) == nullptr) return FALSE;
  platform::detail::DestroyTree(hWnd);
  return TRUE;
}

BOOL IsWindow(HWND hWnd) { return platform::detail::HasWindowObject(hWnd); }

BOOL EnumWindows(WNDENUMPROC lpEnumFunc, LPARAM lParam) {
  // Taken first, so that the callback may create or destroy windows.
  const std::vector<HWND> topLevel = platform::detail::TopLevelWindows();
  for (HWND window : topLevel)
    if (IsWindow(window) && !lpEnumFunc(window, lParam)) return FALSE;
  return TRUE;
}

LRESULT SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  WindowObject* w = FindWindowObject(hWnd);
  if (w == nullptr) return 0;
  return w->proc(hWnd, Msg, wParam, lParam);
}

LRESULT CallWindowProcA(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  return lpPrevWndFunc(hWnd, Msg, wParam, lParam);
}

LRESULT DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  WindowObject* w = FindWindowObject(hWnd);
  if (w == nullptr) return 0;
  switch (Msg) {
    case WM_SETTEXT:
      w->text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
      return TRUE;
    case WM_GETTEXT:
      return platform::detail::CopyTextOut(w->text, reinterpret_cast<LPSTR>(lParam), wParam);
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(w->text.size());
    case WM_SETICON: {
      HICON& slot = wParam == ICON_BIG ? w->iconBig : w->iconSmall;
      HICON previous = slot;
      slot = reinterpret_cast<HICON>(lParam);
      return reinterpret_cast<LRESULT>(previous);
    }
    case WM_GETICON:
      return reinterpret_cast<LRESULT>(wParam == ICON_BIG ? w->iconBig : w->iconSmall);
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(hWnd, &ps);
      EndPaint(hWnd, &ps);
      return 0;
    }
    case WM_ICONERASEBKGND:
      return TRUE;
    case WM_CLOSE:
      DestroyWindow(hWnd);
      return 0;
    default:
      return 0;
  }
}

LONG_PTR GetWindowLongPtrA(HWND hWnd, int nIndex) {
  WindowObject* w = FindWindowObject(hWnd);
  if (w == nullptr) return 0;
  switch (nIndex) {
    case GWLP_WNDPROC:
      return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_ID:
      return w->id;
    case GWL_STYLE:
      return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE:
      return static_cast<LONG_PTR>(w->exStyle);
    case GWLP_USERDATA:
      return w->userData;
  }
  std::fprintf(stderr, "GetWindowLongPtrA: index %d is not supported\n", nIndex);
  std::abort();
}

LONG_PTR SetWindowLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
  WindowObject* w = FindWindowObject(hWnd);
  if (w == nullptr) return 0;
  LONG_PTR previous = GetWindowLongPtrA(hWnd, nIndex);
  switch (nIndex) {
    case GWLP_WNDPROC:
      w->proc = reinterpret_cast<WNDPROC>(dwNewLong);
      break;
    case GWLP_ID:
      w->id = static_cast<int>(dwNewLong);
      break;
    case GWL_STYLE:
      w->style = static_cast<DWORD>(dwNewLong);
      break;
    case GWL_EXSTYLE:
      w->exStyle = static_cast<DWORD>(dwNewLong);
      break;
    case GWLP_USERDATA:
      w->userData = dwNewLong;
      break;
  }
  return previous;
}

HWND GetDlgItem(HWND hDlg, int nIDDlgItem) {
  WindowObject* w = FindWindowObject(hDlg);
  if (w == nullptr) return nullptr;
  for (HWND child : w->children) {
    if (FindWindowObject(child)->id == nIDDlgItem) return child;
  }
  SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
  return nullptr;
}

int GetDlgCtrlID(HWND hWnd) {
  WindowObject* w = FindWindowObject(hWnd);
  return w ? w->id : 0;
}

HWND GetParent(HWND hWnd) {
  WindowObject* w = FindWindowObject(hWnd);
  if (w == nullptr) return nullptr;
  return w->parent ? w->parent : w->owner;
}

HWND GetWindow(HWND hWnd, UINT uCmd) {
  WindowObject* w = FindWindowObject(hWnd);
  if (w == nullptr) return nullptr;
  if (uCmd == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
  if (uCmd == GW_HWNDNEXT) {
    WindowObject* parent = w->parent ? FindWindowObject(w->parent) : nullptr;
    if (parent == nullptr) return nullptr;
    auto& siblings = parent->children;
    for (std::size_t i = 0; i + 1 < siblings.size(); ++i) {
      if (siblings[i] == hWnd) return siblings[i + 1];
    }
    return nullptr;
  }
  std::fprintf(stderr, "GetWindow: command %u is not supported\n", uCmd);
  std::abort();
}

int GetClassNameA(HWND hWnd, LPSTR lpClassName, int nMaxCount) {
  WindowObject* w = FindWindowObject(hWnd);
  if (w == nullptr || nMaxCount <= 0) return 0;
  return platform::detail::CopyTextOut(w->className, lpClassName, static_cast<std::size_t>(nMaxCount));
}

int GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount) {
  if (nMaxCount <= 0) return 0;
  return static_cast<int>(
      SendMessageA(hWnd, WM_GETTEXT, static_cast<WPARAM>(nMaxCount), reinterpret_cast<LPARAM>(lpString)));
}

int GetWindowTextLengthA(HWND hWnd) { return static_cast<int>(SendMessageA(hWnd, WM_GETTEXTLENGTH, 0, 0)); }

BOOL SetWindowTextA(HWND hWnd, LPCSTR lpString) {
  return static_cast<BOOL>(SendMessageA(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString)));
}

BOOL GetClientRect(HWND hWnd, LPRECT lpRect) {
  WindowObject* w = FindWindowObject(hWnd);
  if (w == nullptr) return FALSE;
  *lpRect = platform::detail::ClientRect(*w);
  return TRUE;
}

BOOL GetWindowRect(HWND hWnd, LPRECT lpRect) {
  WindowObject* w = FindWindowObject(hWnd);
  if (w == nullptr) return FALSE;
  RECT r = w->rect;
  // Each parent's client area begins at its own window rectangle's corner.
  for (WindowObject* p = w->parent ? FindWindowObject(w->parent) : nullptr; p != nullptr;
       p = p->parent ? FindWindowObject(p->parent) : nullptr) {
    r = RECT{r.left + p->rect.left, r.top + p->rect.top, r.right + p->rect.left, r.bottom + p->rect.top};
  }
  *lpRect = r;
  return TRUE;
}

BOOL SetWindowPos(HWND hWnd, HWND, int X, int Y, int cx, int cy, UINT uFlags) {
  WindowObject* w = FindWindowObject(hWnd);
  if (w == nullptr) return FALSE;
  const RECT r = w->rect;
  if (uFlags & SWP_NOMOVE) X = static_cast<int>(r.left), Y = static_cast<int>(r.top);
  if (uFlags & SWP_NOSIZE) cx = static_cast<int>(r.right - r.left), cy = static_cast<int>(r.bottom - r.top);
  const bool sized = cx != r.right - r.left || cy != r.bottom - r.top;
  w->rect = RECT{X, Y, X + cx, Y + cy};
  if (sized) SendMessageA(hWnd, WM_SIZE, 0, MAKELONG(cx, cy));
  return TRUE;
}

BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL) {
  WindowObject* w = FindWindowObject(hWnd);
  if (w == nullptr) return FALSE;
  w->rect = RECT{X, Y, X + nWidth, Y + nHeight};
  SendMessageA(hWnd, WM_SIZE, 0, MAKELONG(nWidth, nHeight));
  return TRUE;
}

BOOL ShowWindow(HWND hWnd, int nCmdShow) {
  WindowObject* w = FindWindowObject(hWnd);
  if (w == nullptr) return FALSE;
  BOOL wasVisible = (w->style & WS_VISIBLE) != 0;
  switch (nCmdShow) {
    case SW_HIDE:
      w->style &= ~WS_VISIBLE;
      break;
    case SW_SHOW:
      w->style |= WS_VISIBLE;
      break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
      w->style = (w->style | WS_VISIBLE) & ~WS_MINIMIZE;
      break;
    case SW_MINIMIZE:
      w->style |= WS_VISIBLE | WS_MINIMIZE;
      break;
    default:
      std::fprintf(stderr, "ShowWindow: command %d is not supported\n", nCmdShow);
      std::abort();
  }
  return wasVisible;
}

BOOL IsWindowVisible(HWND hWnd) {
  for (WindowObject* w = FindWindowObject(hWnd); w != nullptr; w = w->parent ? FindWindowObject(w->parent) : nullptr) {
    if ((w->style & WS_VISIBLE) == 0) return FALSE;
  }
  return IsWindow(hWnd);
}

BOOL IsIconic(HWND hWnd) {
  WindowObject* w = FindWindowObject(hWnd);
  return w != nullptr && (w->style & WS_MINIMIZE) != 0;
}

BOOL IsZoomed(HWND) { return FALSE; }

namespace platform {

RECT GetChildRect(HWND hWnd) {
  WindowObject* w = detail::FindWindowObject(hWnd);
  return w ? w->rect : RECT{};
}

}  // namespace platform
