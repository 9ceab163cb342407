// A control of a shown dialog as an FLTK widget. The dialog's window owns the
// widgets (as an Fl_Group owns its children); each draws the last state of
// its control and turns what the user does on it into InputEvents.
#pragma once

#include <FL/Fl_Widget.H>

#include <functional>
#include <memory>

#include "platform/render/ControlView.h"
#include "platform/win32/Renderer.h"

namespace platform {

// Where a widget delivers what the user did.
using InputSink = std::function<void(InputEvent)>;

class ControlWidget {
 public:
  virtual ~ControlWidget() = default;
  virtual Fl_Widget* Widget() = 0;
  // Takes the control's current state: rectangle, text, list, colours.
  virtual void Apply(const ControlView& view) = 0;
  // Whether the control takes the focus on Tab (WS_TABSTOP).
  virtual bool IsTabStop() const = 0;
};

// The widget for that control; view.kind chooses the kind of widget.
ControlWidget* MakeControlWidget(const ControlView& view, InputSink sink);

}  // namespace platform
