#include "platform/mfc/CDialog.h"

#include <cstdio>

#include "platform/win32/DialogTemplate.h"
#include "platform/win32/Renderer.h"

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, &CDialog::OnOK)
ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDHelp(nIDTemplate), m_pParentWnd(pParentWnd), m_bShown(FALSE) {}

CDialog::~CDialog() = default;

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

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::EndDialog(int nResult) {
  EndModalLoop(nResult);
  if (m_bShown) {
    m_bShown = FALSE;
    ShowWindow(m_hWnd, SW_HIDE);
    platform::GetRenderer().HideDialog(m_hWnd);
  }
}

void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) return OnInitDialog();
  return CWnd::WindowProc(message, wParam, lParam);
}
