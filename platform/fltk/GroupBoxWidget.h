// A group box (BS_GROUPBOX): an etched frame whose top runs through the
// middle of its label at the upper left. It draws nothing inside the frame,
// so the controls it surrounds show whatever their order.
#pragma once

#include <FL/Fl_Widget.H>

#include "platform/fltk/ControlWidget.h"

namespace platform {

class GroupBoxWidget : public Fl_Widget, public ControlWidget {
 public:
  explicit GroupBoxWidget(const ControlView& view);

  Fl_Widget* Widget() override { return this; }
  void Apply(const ControlView& view) override;
  bool IsTabStop() const override { return false; }

  void draw() override;

 private:
  ControlView view_;
  std::string label_;
};

}  // namespace platform
