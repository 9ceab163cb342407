// What a window manager reads from the shown FLTK window (the only top-level
// one): its title, its size limits, its icons and its class, read back from the X server.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kxtest {

struct WindowManagerView {
  std::string title;                       // _NET_WM_NAME, else WM_NAME
  bool fixedSize = false;                  // WM_NORMAL_HINTS minimum == maximum == size
  std::vector<std::pair<int, int>> icons;  // _NET_WM_ICON images, width x height
  std::string instance, wmClass;           // WM_CLASS: the instance name and the class name
};

WindowManagerView ReadShownWindow();

}  // namespace kxtest
