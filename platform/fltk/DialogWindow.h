// The top-level window of a shown dialog: fixed at the dialog's client size,
// captioned, with the dialog's icons in its title bar, its controls as
// widgets in creation order, and on top what the program last painted into
// it (the icon it draws centred while minimised). While the dialog is
// minimised only that painting shows.
//
// It stands where the dialog's window rectangle says (its client area's
// top-left corner there, the window manager's frame around it), and where
// the user moves it the window model's rectangle follows at once, busy or
// not, as Windows moves a window the user drags.
//
// Keys: Enter presses the focused push button, else gives Enter (the dialog's
// default button); Escape gives Escape; the close box gives Close. When the
// window manager minimises or restores the window it gives Minimize / Restore.
#pragma once

#include <FL/Fl_Double_Window.H>

#include <map>

#include "platform/fltk/ControlWidget.h"
#include "platform/win32/Types.h"

namespace platform {

class DialogWindow : public Fl_Double_Window {
 public:
  DialogWindow(HWND dialog, InputSink sink);
  ~DialogWindow() override;

  // Brings the window up to the dialog's current state in the window model.
  void Sync();
  // Shows the window where the dialog stands, the focus on the first tab stop.
  void ShowInPlace();
  // Takes the window off the screen without reporting it as minimised.
  void Withdraw();

  void draw() override;
  int handle(int event) override;
  // Where the window manager or the program put the window.
  void resize(int X, int Y, int W, int H) override;

 private:
  void SyncControls();
  void SyncIcons();
  void SyncPlace();
  void FollowIconic();
  void Post(InputEvent event);

  HWND dialog_;
  InputSink sink_;
  std::map<HWND, ControlWidget*> controls_;  // owned by the window as its children
  HICON bigIcon_ = nullptr;
  HICON smallIcon_ = nullptr;
  bool iconic_ = false;     // the window model's minimised state
  bool minimised_ = false;  // the window manager has iconified the window
  bool withdrawing_ = false;
  bool placing_ = false;  // the window is being put where the window model says
};

}  // namespace platform
