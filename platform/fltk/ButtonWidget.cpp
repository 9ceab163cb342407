#include "platform/fltk/ButtonWidget.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include "platform/fltk/WindowsLook.h"
#include "platform/render/DisplayText.h"
#include "platform/win32/Messages.h"

namespace platform {

ButtonWidget::ButtonWidget(const ControlView& view, InputSink sink) : Fl_Button(0, 0, 0, 0), sink_(std::move(sink)) {
  callback([](Fl_Widget* w, void*) {
    auto* self = static_cast<ButtonWidget*>(w);
    self->sink_(MakeInput(InputEvent::Kind::Click, self->view_.id));
  });
  Apply(view);
}

void ButtonWidget::Apply(const ControlView& view) {
  view_ = view;
  label_ = DisplayText(view.text);
  if (view.style & WS_TABSTOP)
    set_visible_focus();
  else
    clear_visible_focus();
  redraw();
}

bool ButtonWidget::IsTabStop() const { return (view_.style & WS_TABSTOP) != 0; }

bool ButtonWidget::DrawsAsDefault() {
  if (Fl::focus() == this) return true;
  return view_.defaultButton && dynamic_cast<ButtonWidget*>(Fl::focus()) == nullptr;
}

void ButtonWidget::draw() {
  int X = x(), Y = y(), W = w(), H = h();
  fl_color(look::kFace);
  fl_rectf(X, Y, W, H);
  if (DrawsAsDefault()) {
    fl_color(look::kText);
    fl_rect(X, Y, W, H);
    X += 1, Y += 1, W -= 2, H -= 2;
  }
  const bool pressed = value() != 0;
  if (pressed) {
    fl_color(look::kShadow3d);
    fl_rect(X, Y, W, H);
  } else {
    look::DrawRaisedEdge(X, Y, W, H);
  }
  fl_font(look::kFont, look::kFontSize);
  fl_color(active_r() ? look::kText : look::kGrayText);
  const int shift = pressed ? 1 : 0;
  fl_push_clip(X + 1, Y + 1, W - 2, H - 2);
  fl_draw(label_.c_str(), X + shift, Y + shift, W, H, FL_ALIGN_CENTER, nullptr, 0);
  fl_pop_clip();
  if (Fl::focus() == this && Fl::visible_focus()) look::DrawFocusRect(X + 3, Y + 3, W - 6, H - 6);
}

int ButtonWidget::handle(int event) {
  const int handled = Fl_Button::handle(event);
  // Which button carries the default outline depends on the focus.
  if ((event == FL_FOCUS || event == FL_UNFOCUS) && window() != nullptr) window()->redraw();
  return handled;
}

}  // namespace platform
