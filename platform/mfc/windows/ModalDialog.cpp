// A dialog's modal run on Windows: the system's dialog manager builds the
// windows from the template resource, and the system shows them unless a
// renderer (the batch mode's scripted user) stands in for the display.
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/mfc/CDialog.h"
#include "platform/mfc/DeferredCommand.h"
#include "platform/win32/Renderer.h"

namespace {

// The template of dialog id, without WS_VISIBLE: the dialog is shown once it
// is initialised, and never by the dialog manager during its creation.
std::vector<BYTE> HiddenTemplate(HINSTANCE instance, UINT id) {
  HRSRC found = FindResourceA(instance, MAKEINTRESOURCEA(id), RT_DIALOG);
  HGLOBAL loaded = found ? LoadResource(instance, found) : nullptr;
  const void* data = loaded ? LockResource(loaded) : nullptr;
  const DWORD size = found ? SizeofResource(instance, found) : 0;
  if (data == nullptr || size < 16) return {};
  std::vector<BYTE> copy(static_cast<const BYTE*>(data), static_cast<const BYTE*>(data) + size);
  // An extended template (signature 0xFFFF after its version) keeps the style
  // at byte 12, after the help id and the extended style; a plain one at byte 0.
  const bool extended = copy[2] == 0xFF && copy[3] == 0xFF;
  BYTE* at = copy.data() + (extended ? 12 : 0);
  DWORD style;
  std::memcpy(&style, at, sizeof style);
  style &= ~DWORD(WS_VISIBLE);
  std::memcpy(at, &style, sizeof style);
  return copy;
}

}  // namespace

// Attaches the dialog to its window before OnInitDialog runs; every other
// message reaches the dialog through AfxWndProc, so the dialog manager's own
// handling is all that is left to do here.
INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_INITDIALOG) return FALSE;
  auto* dialog = reinterpret_cast<CDialog*>(lParam);
  dialog->SubclassWindow(hWnd);
  return dialog->WindowProc(WM_INITDIALOG, wParam, 0);
}

INT_PTR CDialog::DoModal() {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  std::vector<BYTE> hidden = HiddenTemplate(instance, m_nIDHelp);
  if (hidden.empty()) {
    std::fprintf(stderr, "CDialog::DoModal: no dialog template %u\n", m_nIDHelp);
    return -1;
  }
  m_nModalResult = -1;
  m_bModalEnded = FALSE;
  HWND owner = m_pParentWnd != nullptr ? m_pParentWnd->m_hWnd : nullptr;
  HWND hWnd = CreateDialogIndirectParamA(instance, reinterpret_cast<LPCDLGTEMPLATEA>(hidden.data()), owner, &AfxDlgProc,
                                         reinterpret_cast<LPARAM>(this));
  if (hWnd == nullptr) return -1;
  if (!m_bModalEnded) {
    platform::Renderer* renderer = platform::FindRenderer();
    if (renderer != nullptr) {
      renderer->ShowDialog(hWnd);
    } else {
      ShowWindow(hWnd, SW_SHOWNORMAL);
      SetForegroundWindow(hWnd);
    }
    m_bShown = TRUE;
    if (!m_bModalEnded) {
      if (renderer != nullptr) renderer->UpdateDialog(hWnd);
      RunModalLoop();
    }
  }
  DestroyWindow();
  return m_nModalResult;
}

void CDialog::EndDialog(int nResult) {
  EndModalLoop(nResult);
  if (m_bShown) {
    m_bShown = FALSE;
    ShowWindow(m_hWnd, SW_HIDE);
    if (platform::Renderer* renderer = platform::FindRenderer()) renderer->HideDialog(m_hWnd);
  }
  DestroyWindow();
}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  PostMessageA(m_hWnd, afx_detail::kDeferredCommand, wParam, lParam);
  return TRUE;
}
