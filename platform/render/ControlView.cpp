#include "platform/render/ControlView.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>

#include "platform/win32/ComboBox.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Window.h"

namespace platform {

namespace {

[[noreturn]] void Unsupported(const char* className, DWORD style) {
  std::fprintf(stderr, "ReadControlView: no renderer draws a \"%s\" control of style 0x%08lX\n", className,
               static_cast<unsigned long>(style));
  std::abort();
}

ControlView::Kind KindOf(const char* className, DWORD style) {
  if (strcasecmp(className, "Button") == 0) {
    switch (style & BS_TYPEMASK) {
      case BS_PUSHBUTTON:
      case BS_DEFPUSHBUTTON:
        return ControlView::Kind::PushButton;
      case BS_GROUPBOX:
        return ControlView::Kind::GroupBox;
    }
  } else if (strcasecmp(className, "Static") == 0) {
    switch (style & SS_TYPEMASK) {
      case SS_LEFT:
      case SS_CENTER:
      case SS_RIGHT:
        return ControlView::Kind::Static;
    }
  } else if (strcasecmp(className, "ComboBox") == 0) {
    if ((style & CBS_DROPDOWNLIST) == CBS_DROPDOWN) return ControlView::Kind::DropDownCombo;
  } else if (strcasecmp(className, "msctls_statusbar32") == 0) {
    return ControlView::Kind::StatusBar;
  }
  Unsupported(className, style);
}

}  // namespace

ControlView ReadControlView(HWND control) {
  ControlView view;
  view.hwnd = control;
  char className[64] = {};
  GetClassNameA(control, className, sizeof className);
  view.style = static_cast<DWORD>(GetWindowLongPtrA(control, GWL_STYLE));
  view.exStyle = static_cast<DWORD>(GetWindowLongPtrA(control, GWL_EXSTYLE));
  view.kind = KindOf(className, view.style);
  view.id = GetDlgCtrlID(control);
  std::string text(static_cast<std::size_t>(GetWindowTextLengthA(control)) + 1, '\0');
  text.resize(static_cast<std::size_t>(GetWindowTextA(control, text.data(), static_cast<int>(text.size()))));
  view.text = std::move(text);
  view.rect = GetChildRect(control);
  view.visible = (view.style & WS_VISIBLE) != 0;
  view.enabled = (view.style & WS_DISABLED) == 0;
  view.defaultButton = view.kind == ControlView::Kind::PushButton && (view.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
  if (view.kind == ControlView::Kind::DropDownCombo) {
    view.items = GetComboItems(control);
    view.selection = static_cast<int>(SendMessageA(control, CB_GETCURSEL, 0, 0));
  }
  if (view.kind == ControlView::Kind::StatusBar) {
    view.parts = GetStatusBarParts(control);
    view.bkColor = GetStatusBarBkColor(control);
  }
  return view;
}

}  // namespace platform
