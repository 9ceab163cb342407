#include "platform/fltk/GroupBoxWidget.h"

#include <FL/fl_draw.H>

#include <algorithm>

#include "platform/fltk/WindowsLook.h"
#include "platform/render/DisplayText.h"

namespace platform {

namespace {
constexpr int kLabelIndent = 8;  // from the frame's left edge to the label
constexpr int kLabelGap = 2;     // frame line left open on each side of the label
}  // namespace

GroupBoxWidget::GroupBoxWidget(const ControlView& view) : Fl_Widget(0, 0, 0, 0) { Apply(view); }

void GroupBoxWidget::Apply(const ControlView& view) {
  view_ = view;
  label_ = DisplayText(view.text);
  redraw();
}

void GroupBoxWidget::draw() {
  fl_font(look::kFont, look::kFontSize);
  const int textHeight = fl_height();
  const int frameTop = y() + textHeight / 2;
  look::DrawEtchedEdge(x(), frameTop, w(), h() - textHeight / 2);
  if (label_.empty()) return;
  int textWidth = 0, ignored = 0;
  fl_measure(label_.c_str(), textWidth, ignored, 0);
  textWidth = std::min(textWidth, w() - 2 * kLabelIndent);
  const int labelX = x() + kLabelIndent;
  fl_color(look::kFace);
  fl_rectf(labelX - kLabelGap, y(), textWidth + 2 * kLabelGap, textHeight);
  fl_color(active_r() ? look::kText : look::kGrayText);
  fl_push_clip(labelX, y(), textWidth, textHeight);
  fl_draw(label_.c_str(), labelX, y(), textWidth, textHeight, FL_ALIGN_LEFT | FL_ALIGN_INSIDE, nullptr, 0);
  fl_pop_clip();
}

}  // namespace platform
