/*
 * Builds X events by hand and sends them to a window over FLTK's own connection, so that they come
 * back through FLTK's event queue like real input. Clicks, keys and the close box are merely
 * flushed to the server; they take effect when FLTK next handles events. The functions that settle
 * focus or clear old input wait for the server and run FLTK's event handling themselves. Those
 * that take no window id act on FLTK's first window, which must be shown.
 */
#include "SyntheticInput.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <initializer_list>

namespace kxtest {

namespace {

::Window ShownWindow() { return fl_xid(Fl::first_window()); }

// The screen position of a point of the window, as the server reports it.
POINT OnScreen(::Window window, POINT at) {
  int x = 0, y = 0;
  ::Window child = 0;
  XTranslateCoordinates(fl_display, window, DefaultRootWindow(fl_display), at.x, at.y, &x, &y, &child);
  return POINT{x, y};
}

}  // namespace

unsigned long ShownWindowId() { return Fl::first_window() != nullptr ? ShownWindow() : 0; }

void ClickAt(POINT at) { ClickAt(ShownWindow(), at); }

void ClickAt(unsigned long window, POINT at) {
  for (int type : {ButtonPress, ButtonRelease}) {
    XEvent event{};
    event.xbutton.type = type;
    event.xbutton.window = window;
    event.xbutton.root = DefaultRootWindow(fl_display);
    event.xbutton.x = at.x;
    event.xbutton.y = at.y;
    // The event carries the point twice, relative to the window and to the screen; a sent event
    // gets neither filled in by the server.
    event.xbutton.x_root = OnScreen(window, at).x;
    event.xbutton.y_root = OnScreen(window, at).y;
    event.xbutton.button = Button1;
    // X reports the buttons as they were just before the event: none held at the press, button 1
    // held at the release.
    event.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
    event.xbutton.same_screen = True;
    XSendEvent(fl_display, window, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
  }
  XFlush(fl_display);
}

void PressKey(const char* keyName) { PressKey(ShownWindow(), keyName); }

void PressKey(unsigned long window, const char* keyName) {
  for (int type : {KeyPress, KeyRelease}) {
    XEvent event{};
    event.xkey.type = type;
    event.xkey.window = window;
    event.xkey.root = DefaultRootWindow(fl_display);
    event.xkey.keycode = XKeysymToKeycode(fl_display, XStringToKeysym(keyName));
    event.xkey.same_screen = True;
    XSendEvent(fl_display, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
  }
  XFlush(fl_display);
}

void ForgetEarlierInput() {
  // The order matters: the sync brings events already sent into the queue, the check delivers
  // them, and only then is the record cleared. Cleared earlier, it would be filled again by those
  // deliveries.
  XSync(fl_display, False);
  Fl::check();
  Fl::pushed(nullptr);
  Fl::belowmouse(nullptr);
  Fl::e_keysym = 0;
  Fl::e_state = 0;
  Fl::e_clicks = 0;
  Fl::e_is_click = 0;
}

void FocusShownWindow() {
  XSetInputFocus(fl_display, ShownWindow(), RevertToParent, CurrentTime);
  XSync(fl_display, False);
  Fl::check();
}

void UseCloseBox() {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = ShownWindow();
  event.xclient.message_type = XInternAtom(fl_display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(fl_display, "WM_DELETE_WINDOW", False));
  XSendEvent(fl_display, ShownWindow(), False, NoEventMask, &event);
  XFlush(fl_display);
}

}  // namespace kxtest
