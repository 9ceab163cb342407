// What the X server would send the shown FLTK window (the only top-level one)
// when a person clicks, types or uses the close box, sent through FLTK's own
// display connection.
#pragma once

#include "platform/win32/Types.h"

namespace kxtest {

// The X window id of the shown window (ids are not reused soon, unlike the
// addresses of deleted windows); 0 when none is shown.
unsigned long ShownWindowId();
// A left click at that point of the window's client area.
void ClickAt(POINT at);
// A key press and release; keyName is an X keysym name ("Return", "a").
void PressKey(const char* keyName);
// The window manager's WM_DELETE_WINDOW.
void UseCloseBox();
// The X input focus, as a window manager gives it to a window it maps (Xvfb
// runs none): FLTK sends keys to the focused widget of the focused window only.
// Returns once FLTK has seen the focus arrive.
void FocusShownWindow();

// Delivers what was sent before (a window since closed drops it) and clears
// FLTK's record of the last event (key, buttons held, pushed widget): a test
// then starts as a fresh program does, not with a button an earlier test
// pressed still held (seen as a drag across the folder browser's field).
void ForgetEarlierInput();

// The same on a window of this process that need not be the only one shown.
void ClickAt(unsigned long window, POINT at);
void PressKey(unsigned long window, const char* keyName);

}  // namespace kxtest
