/*
 * Turns a dialog resource laid out in dialog units into a hidden dialog window with child controls
 * placed in pixels. FindDialogTemplate yields the template; CreateDialogWindows makes the frame
 * first, since the items need it as their parent, and keeps the font in the window's DialogData
 * for GetDialogFont. DialogProc then handles the messages of that window.
 */
#include "platform/win32/DialogTemplate.h"

#include <cstdio>
#include <cstdlib>

#include "platform/win32/Resource.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowObject.h"

namespace platform {
namespace {

// MulDiv: the product over the divisor, rounded half away from zero.
int MulDiv(int number, int numerator, int denominator) {
  long long product = static_cast<long long>(number) * numerator;
  long long half = denominator / 2;
  // Division truncates toward zero, so half the divisor is first added away from zero: 5 * 6 / 4
  // gives (30 + 2) / 4 = 8, and -5 gives -8.
  return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

// A dialog's own data: the font of the template it was made from.
struct DialogData : detail::WindowData {
  DialogFont font{nullptr, 0};
};

}  // namespace

int DialogUnitsToPixelsX(int x) { return MulDiv(x, kBaseUnitX, 4); }
int DialogUnitsToPixelsY(int y) { return MulDiv(y, kBaseUnitY, 8); }

RECT DialogRectToPixels(int x, int y, int cx, int cy) {
  int left = DialogUnitsToPixelsX(x);
  int top = DialogUnitsToPixelsY(y);
  // Width and height are rounded apart from the position, so items of equal cx are equally wide
  // wherever they stand.
  return RECT{left, top, left + DialogUnitsToPixelsX(cx), top + DialogUnitsToPixelsY(cy)};
}

const DialogTemplate* FindDialogTemplate(int id) {
  ResourceData data = FindResourceData(RT_DIALOG, id);
  if (data.data == nullptr) return nullptr;
  // The data is cast, not parsed, so its size must match the structure exactly.
  if (data.size != sizeof(DialogTemplate)) {
    std::fprintf(stderr, "dialog resource %d is not a DialogTemplate\n", id);
    std::abort();
  }
  return static_cast<const DialogTemplate*>(data.data);
}

HWND CreateDialogWindows(const DialogTemplate& tmpl, HWND hWndOwner) {
  RECT frame = DialogRectToPixels(tmpl.x, tmpl.y, tmpl.cx, tmpl.cy);
  // Without WS_VISIBLE the window does not show before its items exist; showing it is left to the
  // caller.
  HWND dialog =
      CreateWindowExA(tmpl.exStyle, "#32770", tmpl.caption, tmpl.style & ~WS_VISIBLE, frame.left, frame.top,
                      frame.right - frame.left, frame.bottom - frame.top, hWndOwner, nullptr, nullptr, nullptr);
  if (dialog == nullptr) return nullptr;
  detail::FindClassData<DialogData>(dialog)->font = DialogFont{tmpl.fontFace, tmpl.fontPointSize};
  for (std::size_t i = 0; i < tmpl.itemCount; ++i) {
    const DialogItemTemplate& item = tmpl.items[i];
    RECT r = DialogRectToPixels(item.x, item.y, item.cx, item.cy);
    // For a child window the menu argument carries the control id, by which GetDlgItem finds it.
    CreateWindowExA(item.exStyle, item.className, item.text, item.style | WS_CHILD, r.left, r.top, r.right - r.left,
                    r.bottom - r.top, dialog, reinterpret_cast<HMENU>(static_cast<std::intptr_t>(item.id)), nullptr,
                    nullptr);
  }
  return dialog;
}

DialogFont GetDialogFont(HWND dialog) {
  DialogData* d = detail::FindClassData<DialogData>(dialog);
  return d ? d->font : DialogFont{nullptr, 0};
}

namespace {

// The dialog class: the close box means Cancel.
LRESULT DialogProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CLOSE) {
    // Nothing is destroyed here: closing is up to whoever handles the command.
    return SendMessageA(hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                        reinterpret_cast<LPARAM>(GetDlgItem(hWnd, IDCANCEL)));
  }
  return DefWindowProcA(hWnd, msg, wParam, lParam);
}

}  // namespace

namespace detail {

const WindowClass kDialogClass{"#32770", &DialogProc, &MakeWindowData<DialogData>};

}  // namespace detail
}  // namespace platform
