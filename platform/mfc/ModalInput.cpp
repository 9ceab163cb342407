#include "platform/mfc/ModalInput.h"

#include <string_view>

#include "platform/win32/Window.h"

namespace afx_detail {
namespace {

void Notify(HWND dialog, int id, int code) {
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// The id of the dialog's default push button, else IDOK.
int DefaultButtonId(HWND dialog) {
  for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    char className[16];
    GetClassNameA(child, className, sizeof className);
    DWORD style = static_cast<DWORD>(GetWindowLongPtrA(child, GWL_STYLE));
    if (std::string_view(className) == "Button" && (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
      return GetDlgCtrlID(child);
    }
  }
  return IDOK;
}

}  // namespace

void DeliverInput(HWND dialog, const platform::InputEvent& input) {
  using Kind = platform::InputEvent::Kind;
  switch (input.kind) {
    case Kind::Click:
      Notify(dialog, input.id, BN_CLICKED);
      break;
    case Kind::SelectItem:
      SendMessageA(GetDlgItem(dialog, input.id), CB_SETCURSEL, static_cast<WPARAM>(input.index), 0);
      Notify(dialog, input.id, CBN_SELCHANGE);
      break;
    case Kind::EditText:
      SetWindowTextA(GetDlgItem(dialog, input.id), input.text.c_str());
      Notify(dialog, input.id, CBN_EDITCHANGE);
      break;
    case Kind::Command:
      SendMessageA(dialog, WM_COMMAND, input.wParam, input.lParam);
      break;
    case Kind::Enter:
      Notify(dialog, DefaultButtonId(dialog), BN_CLICKED);
      break;
    case Kind::Escape:
      Notify(dialog, IDCANCEL, BN_CLICKED);
      break;
    case Kind::Close:
      SendMessageA(dialog, WM_CLOSE, 0, 0);
      break;
    case Kind::Paint:
      SendMessageA(dialog, WM_PAINT, 0, 0);
      break;
    case Kind::Minimize:
    case Kind::Restore:
      ShowWindow(dialog, input.kind == Kind::Minimize ? SW_MINIMIZE : SW_RESTORE);
      SendMessageA(dialog, WM_PAINT, 0, 0);
      break;
    case Kind::Move:
      SetWindowPos(dialog, nullptr, static_cast<int>(input.at.x), static_cast<int>(input.at.y), 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      break;
  }
}

}  // namespace afx_detail
