#include "ui/KestrixDlg.h"

// The handler's own dialog has ended in OnOK, so when the new generation's
// DoModal returns, the loop of this dialog stops at once and the nest unwinds.
void CKestrixDlg::ReopenDialog() {
  CDialog::OnOK();
  CKestrixDlg next;
  next.DoModal();
}
