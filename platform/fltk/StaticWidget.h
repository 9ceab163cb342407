// A static text: left, centred or right (SS_LEFT / SS_CENTER / SS_RIGHT),
// word-wrapped from the top, or one line centred vertically under
// SS_CENTERIMAGE; framed by WS_BORDER (a thin line) or by SS_SUNKEN /
// WS_EX_STATICEDGE (a thin sunken edge).
#pragma once

#include <FL/Fl_Widget.H>

#include "platform/fltk/ControlWidget.h"

namespace platform {

class StaticWidget : public Fl_Widget, public ControlWidget {
 public:
  explicit StaticWidget(const ControlView& view);

  Fl_Widget* Widget() override { return this; }
  void Apply(const ControlView& view) override;
  bool IsTabStop() const override { return false; }

  void draw() override;

 private:
  ControlView view_;
  std::string label_;
};

}  // namespace platform
