#include "platform/fltk/StaticWidget.h"

#include <FL/fl_draw.H>

#include "platform/fltk/WindowsLook.h"
#include "platform/render/DisplayText.h"
#include "platform/win32/Messages.h"

namespace platform {

StaticWidget::StaticWidget(const ControlView& view) : Fl_Widget(0, 0, 0, 0) { Apply(view); }

void StaticWidget::Apply(const ControlView& view) {
  view_ = view;
  label_ = DisplayText(view.text);
  redraw();
}

void StaticWidget::draw() {
  int X = x(), Y = y(), W = w(), H = h();
  fl_color(look::kFace);
  fl_rectf(X, Y, W, H);
  if (view_.style & WS_BORDER) {
    fl_color(look::kWindowFrame);
    fl_rect(X, Y, W, H);
    X += 1, Y += 1, W -= 2, H -= 2;
  }
  if ((view_.style & SS_SUNKEN) || (view_.exStyle & WS_EX_STATICEDGE)) {
    look::DrawThinSunkenEdge(X, Y, W, H);
    X += 1, Y += 1, W -= 2, H -= 2;
  }
  Fl_Align align = FL_ALIGN_INSIDE | FL_ALIGN_CLIP;
  switch (view_.style & SS_TYPEMASK) {
    case SS_CENTER:
      break;
    case SS_RIGHT:
      align |= FL_ALIGN_RIGHT;
      break;
    default:
      align |= FL_ALIGN_LEFT;
  }
  if (!(view_.style & SS_CENTERIMAGE)) align |= FL_ALIGN_TOP | FL_ALIGN_WRAP;
  fl_font(look::kFont, look::kFontSize);
  fl_color(active_r() ? look::kText : look::kGrayText);
  fl_push_clip(X, Y, W, H);
  fl_draw(label_.c_str(), X, Y, W, H, align, nullptr, 0);
  fl_pop_clip();
}

}  // namespace platform
