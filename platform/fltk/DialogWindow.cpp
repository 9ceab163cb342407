#include "platform/fltk/DialogWindow.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <string>
#include <vector>

#include "platform/fltk/ButtonWidget.h"
#include "platform/fltk/IconPictures.h"
#include "platform/fltk/WindowsLook.h"
#include "platform/win32/CodePage.h"
#include "platform/win32/Metrics.h"
#include "platform/win32/Paint.h"
#include "platform/win32/Window.h"

namespace platform {

namespace {

std::string WindowText(HWND hwnd) {
  std::string text(static_cast<std::size_t>(GetWindowTextLengthA(hwnd)) + 1, '\0');
  text.resize(static_cast<std::size_t>(GetWindowTextA(hwnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::vector<HWND> Children(HWND parent) {
  std::vector<HWND> children;
  for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
    children.push_back(child);
  return children;
}

}  // namespace

DialogWindow::DialogWindow(HWND dialog, InputSink sink)
    : Fl_Double_Window(0, 0, 1, 1), dialog_(dialog), sink_(std::move(sink)) {
  end();
  box(FL_FLAT_BOX);
  color(look::kFace);
  callback([](Fl_Widget* w, void*) { static_cast<DialogWindow*>(w)->Post(MakeInput(InputEvent::Kind::Close)); });
}

DialogWindow::~DialogWindow() = default;

void DialogWindow::Sync() {
  copy_label(AnsiToUtf8(WindowText(dialog_)).c_str());
  iconic_ = IsIconic(dialog_) != FALSE;
  SyncPlace();
  SyncControls();
  SyncIcons();
  FollowIconic();
  redraw();
}

// The window rectangle is the client area's: the stand-in's windows have no
// frame of their own.
void DialogWindow::SyncPlace() {
  RECT place{};
  GetWindowRect(dialog_, &place);
  const int X = static_cast<int>(place.left), Y = static_cast<int>(place.top);
  const int W = static_cast<int>(place.right - place.left), H = static_cast<int>(place.bottom - place.top);
  if (X == x() && Y == y() && W == w() && H == h()) return;
  const bool sized = W != w() || H != h();
  placing_ = true;
  resize(X, Y, W, H);
  if (sized) size_range(W, H, W, H);  // no sizing border
  placing_ = false;
}

void DialogWindow::resize(int X, int Y, int W, int H) {
  Fl_Double_Window::resize(X, Y, W, H);
  // The window manager's moves, the user's among them; not those before the
  // window is shown or while it goes.
  if (placing_ || withdrawing_ || !shown()) return;
  RECT place{};
  GetWindowRect(dialog_, &place);
  if (place.left != X || place.top != Y) SetWindowPos(dialog_, nullptr, X, Y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void DialogWindow::SyncControls() {
  const std::vector<HWND> children = Children(dialog_);
  std::map<HWND, ControlWidget*> kept;
  for (HWND child : children) {
    const ControlView view = ReadControlView(child);
    ControlWidget*& control = controls_[child];
    if (control == nullptr) {
      control = MakeControlWidget(view, [this](InputEvent event) { Post(std::move(event)); });
      add(control->Widget());
    }
    Fl_Widget* widget = control->Widget();
    widget->resize(view.rect.left, view.rect.top, view.rect.right - view.rect.left, view.rect.bottom - view.rect.top);
    control->Apply(view);
    if (view.visible && !iconic_)
      widget->show();
    else
      widget->hide();
    if (view.enabled)
      widget->activate();
    else
      widget->deactivate();
    kept[child] = control;
  }
  for (auto& [hwnd, control] : controls_) {
    if (kept.count(hwnd) == 0) {
      remove(control->Widget());
      delete control->Widget();
    }
  }
  controls_ = std::move(kept);
}

void DialogWindow::SyncIcons() {
  const auto big = reinterpret_cast<HICON>(SendMessageA(dialog_, WM_GETICON, ICON_BIG, 0));
  const auto small = reinterpret_cast<HICON>(SendMessageA(dialog_, WM_GETICON, ICON_SMALL, 0));
  if (big == bigIcon_ && small == smallIcon_) return;
  bigIcon_ = big;
  smallIcon_ = small;
  std::vector<const Fl_RGB_Image*> pictures = IconPictures(big);
  if (small != big) {
    for (const Fl_RGB_Image* picture : IconPictures(small)) pictures.push_back(picture);
  }
  icons(pictures.data(), static_cast<int>(pictures.size()));
}

void DialogWindow::FollowIconic() {
  // A minimising or restoring that the program did itself, not reported back
  // as the user's.
  if (!shown()) return;
  if (iconic_ && !minimised_) {
    minimised_ = true;
    iconize();
  } else if (!iconic_ && minimised_) {
    minimised_ = false;
    show();
  }
}

void DialogWindow::ShowInPlace() {
  // At the place asked for, even the one FLTK's new window holds already,
  // not wherever the window manager would put it.
  force_position(1);
  show();
  wait_for_expose();  // drawn from here on, not only once the server exposes it
  // The focus goes to the first tab stop in creation order, which is template order.
  for (HWND child : Children(dialog_)) {
    auto it = controls_.find(child);
    if (it == controls_.end() || !it->second->IsTabStop() || !it->second->Widget()->visible()) continue;
    Fl_Widget* widget = it->second->Widget();
    if (Fl_Group* group = widget->as_group()) widget = group->child(0);
    widget->take_focus();
    break;
  }
}

void DialogWindow::Withdraw() {
  withdrawing_ = true;
  hide();
  withdrawing_ = false;
}

void DialogWindow::draw() {
  Fl_Double_Window::draw();
  const int cx = GetSystemMetrics(SM_CXICON), cy = GetSystemMetrics(SM_CYICON);
  for (const PaintedIcon& painted : GetPaintedIcons(dialog_)) {
    const Fl_RGB_Image* picture = IconPicture(painted.icon, cx, cy);
    if (picture != nullptr) const_cast<Fl_RGB_Image*>(picture)->draw(painted.x, painted.y);
  }
}

int DialogWindow::handle(int event) {
  switch (event) {
    case FL_KEYBOARD:
    case FL_SHORTCUT: {
      const int key = Fl::event_key();
      if (key == FL_Escape) {
        Post(MakeInput(InputEvent::Kind::Escape));
        return 1;
      }
      if (key == FL_Enter || key == FL_KP_Enter) {
        if (auto* button = dynamic_cast<ButtonWidget*>(Fl::focus()))
          Post(MakeInput(InputEvent::Kind::Click, button->ControlId()));
        else
          Post(MakeInput(InputEvent::Kind::Enter));
        return 1;
      }
      break;
    }
    case FL_HIDE:
      if (!withdrawing_ && !minimised_) {
        minimised_ = true;
        Post(MakeInput(InputEvent::Kind::Minimize));
      }
      break;
    case FL_SHOW:
      if (minimised_) {
        minimised_ = false;
        Post(MakeInput(InputEvent::Kind::Restore));
      }
      break;
  }
  return Fl_Double_Window::handle(event);
}

void DialogWindow::Post(InputEvent event) {
  if (!withdrawing_) sink_(std::move(event));
}

}  // namespace platform
