#include "platform/fltk/StatusBarWidget.h"

#include <FL/fl_draw.H>

#include <algorithm>

#include "platform/fltk/WindowsLook.h"
#include "platform/win32/CodePage.h"
#include "platform/win32/Messages.h"

namespace platform {

namespace {

constexpr int kTopBorder = 2;   // above the parts
constexpr int kPartGap = 2;     // between two parts
constexpr int kTextMargin = 3;  // inside a part, left of its text

// The part's text on one line, as the bar draws it.
std::string OneLine(const std::string& ansiText) {
  std::string line;
  for (char c : ansiText)
    if (c != '\n' && c != '\r') line += c;
  return AnsiToUtf8(line);
}

}  // namespace

StatusBarWidget::StatusBarWidget(const ControlView& view) : Fl_Widget(0, 0, 0, 0) { Apply(view); }

void StatusBarWidget::Apply(const ControlView& view) {
  view_ = view;
  redraw();
}

void StatusBarWidget::draw() {
  fl_push_clip(x(), y(), w(), h());
  fl_color(view_.bkColor == static_cast<COLORREF>(CLR_DEFAULT) ? look::kFace : look::FromColorRef(view_.bkColor));
  fl_rectf(x(), y(), w(), h());
  fl_font(look::kFont, look::kFontSize);
  int left = 0;
  for (const StatusBarPart& part : view_.parts) {
    const int right = part.right < 0 ? w() : std::min(part.right, w());
    if (right <= left) continue;
    const int px = x() + left, py = y() + kTopBorder, pw = right - left, ph = h() - kTopBorder;
    if (part.type & SBT_POPOUT) {
      fl_color(look::kHighlight3d);
      fl_xyline(px, py, px + pw - 1);
      fl_yxline(px, py, py + ph - 1);
      fl_color(look::kShadow3d);
      fl_xyline(px, py + ph - 1, px + pw - 1);
      fl_yxline(px + pw - 1, py, py + ph - 1);
    } else if (!(part.type & SBT_NOBORDERS)) {
      look::DrawThinSunkenEdge(px, py, pw, ph);
    }
    const std::string text = OneLine(part.text);
    fl_color(look::kText);
    fl_push_clip(px + 1, py + 1, pw - 2, ph - 2);
    fl_draw(text.c_str(), px + kTextMargin, py, pw - kTextMargin, ph, FL_ALIGN_LEFT | FL_ALIGN_INSIDE, nullptr, 0);
    fl_pop_clip();
    left = right + kPartGap;
  }
  fl_pop_clip();
}

}  // namespace platform
