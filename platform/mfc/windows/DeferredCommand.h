// A dialog's command waiting for its modal loop (CDialog::OnCommand): posted
// to the dialog with the WM_COMMAND's wParam and lParam.
#pragma once

#include <windows.h>

namespace afx_detail {

constexpr UINT kDeferredCommand = WM_APP + 0x0B58;

}  // namespace afx_detail
