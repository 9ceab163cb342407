#include "platform/fltk/ControlWidget.h"

#include "platform/fltk/ButtonWidget.h"
#include "platform/fltk/ComboWidget.h"
#include "platform/fltk/GroupBoxWidget.h"
#include "platform/fltk/StaticWidget.h"
#include "platform/fltk/StatusBarWidget.h"

namespace platform {

ControlWidget* MakeControlWidget(const ControlView& view, InputSink sink) {
  switch (view.kind) {
    case ControlView::Kind::PushButton:
      return new ButtonWidget(view, std::move(sink));
    case ControlView::Kind::GroupBox:
      return new GroupBoxWidget(view);
    case ControlView::Kind::Static:
      return new StaticWidget(view);
    case ControlView::Kind::DropDownCombo:
      return new ComboWidget(view, std::move(sink));
    case ControlView::Kind::StatusBar:
      return new StatusBarWidget(view);
  }
  return nullptr;
}

}  // namespace platform
