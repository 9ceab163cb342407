// Dialog data exchange: DoDataExchange moves member values into the controls
// (m_bSaveAndValidate FALSE) or the controls' texts into the members (TRUE).
// For a combo box the text is that of its edit field.
#pragma once

#include "platform/mfc/CString.h"
#include "platform/win32/Types.h"

class CWnd;

class CDataExchange {
 public:
  CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

  BOOL m_bSaveAndValidate;
  CWnd* m_pDlgWnd;

  // The control's window; a missing control is a program fault and aborts
  // with a message (MFC asserts).
  HWND PrepareCtrl(int nIDC);
};

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
// A fixed buffer of nMaxLen characters (NUL included): saving copies at most
// nMaxLen - 1 characters of the control's text.
void DDX_Text(CDataExchange* pDX, int nIDC, LPSTR value, int nMaxLen);
