#include "platform/fltk/BusyWindows.h"

#include <FL/Fl.H>

#include <algorithm>

namespace platform {

namespace {

// What the user does, as FLTK delivers it to a window.
bool IsInput(int event) {
  switch (event) {
    case FL_PUSH:
    case FL_RELEASE:
    case FL_DRAG:
    case FL_MOVE:
    case FL_ENTER:
    case FL_LEAVE:
    case FL_MOUSEWHEEL:
    case FL_KEYDOWN:
    case FL_KEYUP:
    case FL_SHORTCUT:
    case FL_CLOSE:
    case FL_DND_ENTER:
    case FL_DND_DRAG:
    case FL_DND_LEAVE:
    case FL_DND_RELEASE:
    case FL_PASTE:
      return true;
    default:
      return false;
  }
}

Fl_Event_Dispatch g_dispatchBefore = nullptr;  // while Pump runs

int DropInput(int event, Fl_Window* window) {
  if (IsInput(event)) return 1;
  return g_dispatchBefore ? g_dispatchBefore(event, window) : Fl::handle_(event, window);
}

}  // namespace

BusyWindows::BusyWindows(const Fl_Window* exempt) : exempt_(exempt) {}

BusyWindows::~BusyWindows() {
  for (Fl_Window* window = Fl::first_window(); window != nullptr; window = Fl::next_window(window)) {
    if (std::find(busy_.begin(), busy_.end(), window) != busy_.end()) window->cursor(FL_CURSOR_DEFAULT);
  }
  Fl::flush();
}

void BusyWindows::MarkBusy() {
  for (Fl_Window* window = Fl::first_window(); window != nullptr; window = Fl::next_window(window)) {
    if (window == exempt_ || std::find(busy_.begin(), busy_.end(), window) != busy_.end()) continue;
    window->cursor(FL_CURSOR_WAIT);
    busy_.push_back(window);
  }
}

void BusyWindows::Pump() {
  MarkBusy();
  g_dispatchBefore = Fl::event_dispatch();
  Fl::event_dispatch(DropInput);
  Fl::check();
  Fl::event_dispatch(g_dispatchBefore);
  g_dispatchBefore = nullptr;
}

}  // namespace platform
