#include "state/AppState.h"
#include "state/ColumnTable.h"
#include "state/TrainAttributes.h"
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

// Each handler stores its own setting, the one at its default column's place.
#define KX_COLUMN_HANDLER(field, key, width, setting, attribute, header, comboId, column) \
  void CKestrixDlg::OnCBNSELCHANGE_##setting() { StoreColumnSelection(column - 1); }
KX_TRAIN_ATTRIBUTES(KX_COLUMN_HANDLER)
#undef KX_COLUMN_HANDLER
