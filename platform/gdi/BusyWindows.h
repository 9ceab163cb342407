// The program's windows while one of its commands works: busy, as a Windows
// program's windows are while their thread is inside a command. They keep
// their picture (what is exposed is repainted) and show the wait cursor, but
// nothing the user does on them reaches the program: mouse and keyboard
// messages, and close requests (WM_CLOSE and every WM_SYSCOMMAND, such as a
// taskbar's close or minimise, posted to them) are removed from the queue
// and dropped, not kept for later, and no handler of a dialog runs inside
// the command.
//
// Messages are taken from the thread's queue only by Pump, which the long
// work of a command calls now and then (the spreadsheet application's window
// does, at each of its frames).
//
// Differs from a busy thread on Windows, which leaves its queue alone (and
// whose windows the system ghosts after some seconds): the input is dropped
// rather than acted on after the command, and the windows keep being
// painted. Other posted messages (timers, the program's own) stay queued for
// after the command; a WM_QUIT met is posted again. Messages sent by other
// threads are delivered as during any message retrieval. The application's
// window is no exception: it acts on no input, so its input is dropped too,
// which also keeps the system's move and size loops, which would pump every
// message, from starting inside the command.
#pragma once

#include <windows.h>

namespace platform::gdi {

class BusyWindows {
 public:
  // The thread's windows other than exempt (the spreadsheet application's
  // own, which keeps its cursor) are busy from the first Pump on.
  explicit BusyWindows(HWND exempt);
  // Gives the window under the cursor its own cursor back.
  ~BusyWindows();
  BusyWindows(const BusyWindows&) = delete;
  BusyWindows& operator=(const BusyWindows&) = delete;

  // Drops the input queued, paints what needs painting and shows the wait
  // cursor over the busy windows.
  void Pump();

 private:
  // The thread's window under the cursor, other than the exempt one; nullptr for none.
  HWND BusyWindowUnderCursor() const;

  HWND exempt_;
};

}  // namespace platform::gdi
