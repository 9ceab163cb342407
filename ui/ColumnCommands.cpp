#include "state/AppState.h"
#include "state/ColumnTable.h"
#include "ui/KestrixDlg.h"

void CKestrixDlg::StoreColumnSelection(int column) {
  CWnd* combo = AppState.ColumnCombos[column];
  char* setting = ColumnSetting(column);
  LRESULT index = combo->SendMessage(CB_GETCURSEL, 0, 0);
  // With no current selection there is no item to take: the setting stays.
  // An item longer than the setting (the lists hold only "01" to "11") would
  // not fit, so it is not taken either.
  if (index != CB_ERR) {
    LRESULT length = combo->SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length >= 0 && length < ColumnSettingWidth) {
      combo->SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(setting));
      setting[length] = '\0';
    }
  }
  ReopenDialog();
}

void CKestrixDlg::OnCBNSELCHANGE_ColTrainName() { StoreColumnSelection(0); }
void CKestrixDlg::OnCBNSELCHANGE_ColType() { StoreColumnSelection(1); }
void CKestrixDlg::OnCBNSELCHANGE_ColWait() { StoreColumnSelection(2); }
void CKestrixDlg::OnCBNSELCHANGE_ColEnter() { StoreColumnSelection(3); }
void CKestrixDlg::OnCBNSELCHANGE_ColEnterTime() { StoreColumnSelection(4); }
void CKestrixDlg::OnCBNSELCHANGE_ColExit() { StoreColumnSelection(5); }
void CKestrixDlg::OnCBNSELCHANGE_ColExitTime() { StoreColumnSelection(6); }
void CKestrixDlg::OnCBNSELCHANGE_ColStock() { StoreColumnSelection(7); }
void CKestrixDlg::OnCBNSELCHANGE_ColNotes() { StoreColumnSelection(8); }
