#include "platform/entry/Display.h"

#include <windows.h>

#include "platform/gdi/SheetWindowViews.h"

namespace platform {

bool WindowsAvailable(std::string* why) {
  HWND probe = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  if (probe == nullptr) {
    if (why != nullptr) *why = "cannot make a window: the system has no desktop (under Wine, set DISPLAY)";
    return false;
  }
  DestroyWindow(probe);
  return true;
}

bool OpenDisplay(std::string* why) {
  if (!WindowsAvailable(why)) return false;
  // Deliberately never destroyed: the dialogs it serves last until the process ends.
  static platform::gdi::SheetWindowViews views;
  spreadsheet::SetApplicationViews(&views);
  // Started from the desktop, the program is alone on the console Windows
  // made for it: that window goes. A console shared with a shell stays.
  DWORD processes[2];
  if (GetConsoleProcessList(processes, 2) == 1) FreeConsole();
  return true;
}

}  // namespace platform
