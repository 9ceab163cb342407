// A drop-down combo box (CBS_DROPDOWN): a sunken edit field with the arrow
// button at its right, the field's height of the closed box (the control's
// rectangle includes the dropped-down list). Typing gives EditText with the
// field's new text; the arrow button (or F4, Alt+Down) drops the list down,
// and a pick there gives SelectItem; Up and Down step the selection through
// the list, as on Windows, each step a SelectItem.
#pragma once

#include <FL/Fl_Group.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Menu_Button.H>

#include <string>

#include "platform/fltk/ControlWidget.h"

namespace platform {

class ComboWidget : public Fl_Group, public ControlWidget {
 public:
  ComboWidget(const ControlView& view, InputSink sink);

  Fl_Widget* Widget() override { return this; }
  void Apply(const ControlView& view) override;
  bool IsTabStop() const override;

  void resize(int x, int y, int w, int h) override;
  void draw() override;

  // Drops the list down below the field and delivers the pick, if any.
  void DropDown();
  // Selects the item delta places from the current one (or from the item
  // that the field's text names), if there is one.
  void Step(int delta);

 private:
  class Field;
  class Arrow;

  void Select(int index);

  ControlView view_;
  InputSink sink_;
  Field* field_;
  Arrow* arrow_;
  // Never shown: gives the dropped-down list its box, colours and font.
  Fl_Menu_Button* listStyle_;
  bool dropped_ = false;
};

}  // namespace platform
