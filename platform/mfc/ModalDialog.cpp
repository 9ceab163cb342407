// A dialog's modal run on the stand-in's windows and the renderer.
#include <cstdio>

#include "platform/mfc/CDialog.h"
#include "platform/win32/DialogTemplate.h"
#include "platform/win32/Renderer.h"

INT_PTR CDialog::DoModal() {
  const platform::DialogTemplate* tmpl = platform::FindDialogTemplate(static_cast<int>(m_nIDHelp));
  if (tmpl == nullptr) {
    std::fprintf(stderr, "CDialog::DoModal: no dialog template %u\n", m_nIDHelp);
    return -1;
  }
  HWND owner = m_pParentWnd != nullptr ? m_pParentWnd->m_hWnd : nullptr;
  HWND hWnd = platform::CreateDialogWindows(*tmpl, owner);
  if (hWnd == nullptr) return -1;
  m_nModalResult = -1;
  m_bModalEnded = FALSE;
  SubclassWindow(hWnd);
  SendMessage(WM_INITDIALOG, 0, 0);
  if (!m_bModalEnded) {
    platform::Renderer& renderer = platform::GetRenderer();
    ShowWindow(hWnd, SW_SHOW);
    renderer.ShowDialog(hWnd);
    m_bShown = TRUE;
    SendMessage(WM_PAINT, 0, 0);
    if (!m_bModalEnded) {
      renderer.UpdateDialog(hWnd);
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
    platform::GetRenderer().HideDialog(m_hWnd);
  }
  DestroyWindow();
}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam) { return CWnd::OnCommand(wParam, lParam); }
