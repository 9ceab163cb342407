// A dialog from a template resource, run modally. DoModal creates the
// windows hidden, calls OnInitDialog, shows the dialog through the renderer
// (on Windows, without one, the system shows it) and runs its own modal loop
// until EndDialog. DoModal nests without limit: a handler may end its dialog
// and run another one modally from inside itself; when the inner one ends and
// its DoModal returns, the outer loop sees that it was ended too and returns
// in turn.
#pragma once

#include "platform/mfc/CWnd.h"

class CDialog : public CWnd {
 public:
  explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  ~CDialog() override;

  // The EndDialog result, or -1 when the template is missing.
  virtual INT_PTR DoModal();
  // Default: UpdateData(FALSE); TRUE.
  virtual BOOL OnInitDialog();
  // Ends the modal loop with that result, hides the dialog and destroys its
  // windows at once; the loop stops when control returns to it.
  // Differs from MFC, which keeps an ended dialog's windows until its DoModal
  // returns: an ended dialog is never shown or read again, and a nest of
  // ended generations would otherwise hold the windows of every one of them
  // (Windows allows a process 10,000 window handles).
  void EndDialog(int nResult);

  // IDOK: UpdateData(TRUE), then EndDialog(IDOK).
  virtual void OnOK();
  // IDCANCEL (also Escape and the close box): EndDialog(IDCANCEL).
  virtual void OnCancel();

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  // Runs the command's handler. On Windows it runs from the dialog's modal
  // loop, right after the control's notification has returned, not inside it:
  // a handler that opens the next dialog generation then nests one modal loop
  // and no window procedure, so that a long nest does not pile up the
  // system's nested callbacks (Wine stops calling window procedures 64 deep).
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  UINT m_nIDHelp;
  CWnd* m_pParentWnd;

 private:
  // Windows: the dialog procedure, which attaches the dialog to its window
  // as the system creates it.
  friend INT_PTR CALLBACK AfxDlgProc(HWND, UINT, WPARAM, LPARAM);

  BOOL m_bShown;

  DECLARE_MESSAGE_MAP()
};
