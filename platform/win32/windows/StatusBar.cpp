#include "platform/win32/StatusBar.h"

namespace platform {

int StatusBarHeight(HWND statusBar) {
  // The control lays itself out on WM_SIZE, whatever the size given.
  SendMessageA(statusBar, WM_SIZE, 0, 0);
  RECT bar{};
  GetWindowRect(statusBar, &bar);
  return bar.bottom - bar.top;
}

}  // namespace platform
