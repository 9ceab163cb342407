// What the window model holds for one control, read in one go so that a
// renderer draws it from plain values, whatever toolkit it draws with.
#pragma once

#include <string>
#include <vector>

#include "platform/win32/StatusBar.h"
#include "platform/win32/Types.h"

namespace platform {

struct ControlView {
  enum class Kind { PushButton, GroupBox, Static, DropDownCombo, StatusBar };

  HWND hwnd = nullptr;
  Kind kind = Kind::Static;
  int id = 0;
  std::string text;  // ANSI
  DWORD style = 0;
  DWORD exStyle = 0;
  RECT rect{};  // in the dialog's client coordinates
  bool visible = false;
  bool enabled = true;
  bool defaultButton = false;        // BS_DEFPUSHBUTTON
  std::vector<std::string> items;    // combo box list, in list order
  int selection = -1;                // combo box CB_GETCURSEL
  std::vector<StatusBarPart> parts;  // status bar
  COLORREF bkColor = 0;              // status bar, CLR_DEFAULT for the system colour
};

// Reads a child window of a dialog. Aborts with a message for a window class
// or style that no renderer draws.
ControlView ReadControlView(HWND control);

}  // namespace platform
