// The classic status bar: its background in the system face colour, or in
// the colour SB_SETBKCOLOR gave it, and its parts from left to right, each
// with a thin sunken border (raised for SBT_POPOUT, none for SBT_NOBORDERS)
// around its one line of text. Line ends in a part's text are not drawn.
#pragma once

#include <FL/Fl_Widget.H>

#include "platform/fltk/ControlWidget.h"

namespace platform {

class StatusBarWidget : public Fl_Widget, public ControlWidget {
 public:
  explicit StatusBarWidget(const ControlView& view);

  Fl_Widget* Widget() override { return this; }
  void Apply(const ControlView& view) override;
  bool IsTabStop() const override { return false; }

  void draw() override;

 private:
  ControlView view_;
};

}  // namespace platform
