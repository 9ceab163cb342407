#include "ui/KestrixDlg.h"

// A minimised or maximised dialog's rectangle is not the one it has when
// restored: the place it opened at stands in for it.
POINT CKestrixDlg::StandingPlace() const {
  if ((IsIconic() || IsZoomed()) && m_OpenAt) return *m_OpenAt;
  RECT place;
  GetWindowRect(&place);
  return POINT{place.left, place.top};
}

// The handler's own dialog has ended in OnOK, so when the new generation's
// DoModal returns, the loop of this dialog stops at once and the nest unwinds.
void CKestrixDlg::ReopenDialog() {
  const POINT place = StandingPlace();
  CDialog::OnOK();
  CKestrixDlg next;
  next.m_OpenAt = place;
  next.DoModal();
}
