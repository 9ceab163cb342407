// What a user's input does to a modal dialog: the messages the controls and
// the dialog manager send for it (a click gives WM_COMMAND BN_CLICKED, a list
// pick selects and gives CBN_SELCHANGE, Enter presses the default button,
// Escape and the close box give IDCANCEL, a move puts the window there ...).
#pragma once

#include "platform/win32/Renderer.h"

namespace afx_detail {

void DeliverInput(HWND dialog, const platform::InputEvent& input);

}  // namespace afx_detail
