// The program's windows while one of its commands works: busy, as a Windows
// program's windows are while their thread is inside a command. They keep
// their picture (what is exposed is repainted) and show the wait cursor, but
// nothing the user does on them reaches the program: clicks, keys, the
// mouse wheel and the close box are dropped, not queued for later, and no
// handler of a dialog runs inside the command.
//
// Events are taken from the display only by Pump, which the long work of a
// command calls now and then (the spreadsheet application's window does, at
// each of its frames).
#pragma once

#include <FL/Fl_Window.H>

#include <vector>

namespace platform {

class BusyWindows {
 public:
  // The windows other than exempt (the spreadsheet application's own, which
  // keeps its cursor) are busy from the first Pump on.
  explicit BusyWindows(const Fl_Window* exempt);
  // Gives the busy windows their normal cursor back.
  ~BusyWindows();
  BusyWindows(const BusyWindows&) = delete;
  BusyWindows& operator=(const BusyWindows&) = delete;

  // Draws what needs drawing and handles what the display has sent,
  // dropping every input.
  void Pump();

 private:
  void MarkBusy();

  const Fl_Window* exempt_;
  std::vector<Fl_Window*> busy_;  // given the wait cursor
};

}  // namespace platform
