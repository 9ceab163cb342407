// A push button: raised, pressed while held down, with the black outline of
// the default button (the focused push button takes it over, as on Windows)
// and a dotted focus rectangle. A click or the space bar gives a Click.
#pragma once

#include <FL/Fl_Button.H>

#include "platform/fltk/ControlWidget.h"

namespace platform {

class ButtonWidget : public Fl_Button, public ControlWidget {
 public:
  ButtonWidget(const ControlView& view, InputSink sink);

  Fl_Widget* Widget() override { return this; }
  void Apply(const ControlView& view) override;
  bool IsTabStop() const override;
  int ControlId() const { return view_.id; }

  void draw() override;
  int handle(int event) override;

 private:
  bool DrawsAsDefault();

  ControlView view_;
  InputSink sink_;
  std::string label_;  // UTF-8, mnemonic marks removed
};

}  // namespace platform
