// What a window manager reads from the shown FLTK window (the only top-level
// one): its title, its size limits and its icons, read back from the X server.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kxtest {

struct WindowManagerView {
  std::string title;                       // _NET_WM_NAME, else WM_NAME
  bool fixedSize = false;                  // WM_NORMAL_HINTS minimum == maximum == size
  std::vector<std::pair<int, int>> icons;  // _NET_WM_ICON images, width x height
};

WindowManagerView ReadShownWindow();

}  // namespace kxtest
