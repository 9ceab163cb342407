#include "platform/gdi/BusyWindows.h"

#include <optional>

namespace platform::gdi {

namespace {

// What the user does, as message ranges of the queue.
struct MessageRange {
  UINT first, last;
};
constexpr MessageRange kDropped[] = {
    {WM_KEYFIRST, WM_KEYLAST},        {WM_MOUSEFIRST, WM_MOUSELAST}, {WM_NCMOUSEMOVE, WM_NCXBUTTONDBLCLK},
    {WM_NCMOUSEHOVER, WM_MOUSELEAVE}, {WM_CLOSE, WM_CLOSE},          {WM_SYSCOMMAND, WM_SYSCOMMAND},
};

BOOL CALLBACK UpdateNow(HWND window, LPARAM) {
  RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  return TRUE;
}

}  // namespace

BusyWindows::BusyWindows(HWND exempt) : exempt_(exempt) {}

BusyWindows::~BusyWindows() {
  // As a move of the mouse would: the window under the cursor sets its own.
  if (HWND window = BusyWindowUnderCursor()) {
    POINT at{};
    GetCursorPos(&at);
    const LRESULT hit = SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(at.x, at.y));
    SendMessageW(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(hit, WM_MOUSEMOVE));
  }
}

HWND BusyWindows::BusyWindowUnderCursor() const {
  POINT at{};
  if (!GetCursorPos(&at)) return nullptr;
  HWND window = WindowFromPoint(at);
  if (window == nullptr || GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId()) return nullptr;
  if (exempt_ != nullptr && GetAncestor(window, GA_ROOT) == exempt_) return nullptr;
  return window;
}

void BusyWindows::Pump() {
  // Taking messages also lets the system read the display's events, which
  // queue the input and mark what was exposed.
  std::optional<WPARAM> quit;
  MSG message;
  for (const MessageRange& range : kDropped) {
    while (PeekMessageW(&message, nullptr, range.first, range.last, PM_REMOVE)) {
      if (message.message == WM_QUIT) quit = message.wParam;  // taken whatever the range
    }
  }
  if (quit) PostQuitMessage(static_cast<int>(*quit));
  EnumThreadWindows(GetCurrentThreadId(), UpdateNow, 0);
  if (BusyWindowUnderCursor() != nullptr) SetCursor(LoadCursor(nullptr, IDC_WAIT));
}

}  // namespace platform::gdi
