#include "tests/support/PlatformState.h"

#include <vector>

#include "platform/com/ClassRegistry.h"
#include "platform/com/ComRuntime.h"
#include "platform/mfc/CWinApp.h"
#include "platform/win32/LastError.h"
#include "platform/win32/Renderer.h"
#include "platform/win32/Window.h"
#include "tests/support/ComInitialisation.h"

namespace kxtest {

namespace {

// Destroys every window a test left, the last made first, so that windows it
// owns go before their owner. Their handles stay stale: handles are never reused.
void DestroyWindowsLeft() {
  std::vector<HWND> windows;
  EnumWindows(
      [](HWND window, LPARAM list) {
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&windows));
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) DestroyWindow(*it);
}

}  // namespace

void ResetPlatformState() {
  platform::SetRenderer(nullptr);
  DestroyWindowsLeft();
  platform::RevokeAllComClasses();
  UninitializeCom();
  SetLastError(ERROR_SUCCESS);
  if (CWinApp* app = AfxGetApp()) {
    app->m_pMainWnd = nullptr;
    app->m_pszRegistryKey = nullptr;
  }
}

}  // namespace kxtest
