#include "platform/mfc/CDataExchange.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/mfc/CWnd.h"

// The window's entry to data exchange, kept here so that the window class
// needs none of it.
BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
  CDataExchange dx(this, bSaveAndValidate);
  DoDataExchange(&dx);
  return TRUE;
}

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

HWND CDataExchange::PrepareCtrl(int nIDC) {
  HWND hWnd = ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
  if (hWnd == nullptr) {
    std::fprintf(stderr, "data exchange: the dialog has no control with id %d\n", nIDC);
    std::abort();
  }
  return hWnd;
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
  HWND hWnd = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    int length = GetWindowTextLengthA(hWnd);
    GetWindowTextA(hWnd, value.GetBuffer(length), length + 1);
    value.ReleaseBuffer();
  } else {
    SetWindowTextA(hWnd, value);
  }
}

void DDX_Text(CDataExchange* pDX, int nIDC, LPSTR value, int nMaxLen) {
  HWND hWnd = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    GetWindowTextA(hWnd, value, nMaxLen);
  } else {
    SetWindowTextA(hWnd, value);
  }
}
