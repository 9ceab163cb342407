// A dialog from a template resource, run modally. DoModal creates the
// windows, calls OnInitDialog, shows the dialog through the renderer and runs
// its own modal loop until EndDialog. DoModal nests without limit: a handler
// may end its dialog and run another one modally from inside itself; when the
// inner one ends and its DoModal returns, the outer loop sees that it was
// ended too and returns in turn.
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
  // Ends the modal loop with that result and hides the dialog at once; the
  // loop stops when control returns to it.
  void EndDialog(int nResult);

  // IDOK: UpdateData(TRUE), then EndDialog(IDOK).
  virtual void OnOK();
  // IDCANCEL (also Escape and the close box): EndDialog(IDCANCEL).
  virtual void OnCancel();

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  UINT m_nIDHelp;
  CWnd* m_pParentWnd;

 private:
  BOOL m_bShown;

  DECLARE_MESSAGE_MAP()
};
