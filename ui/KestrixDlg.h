// The program's one window: a modal dialog from template 102, rebuilt from
// AppState every time it opens and never updated in place. Every command
// handler changes AppState and ends with ReopenDialog, so each command adds one
// generation to a nest of dialogs of which only the innermost is shown; "Exit"
// ends the innermost and the whole nest unwinds. Each generation opens where
// the one before it stood, so that a dialog the user moved stays there; the
// first opens centred on the work area.
#pragma once

#include <optional>

#include "platform/mfc/Afx.h"
#include "state/ColumnTable.h"
#include "state/TrainAttributes.h"

// The status bar's background while it shows an error: pure red.
constexpr COLORREF StatusErrorBackground = 0x000000FF;

class CKestrixDlg : public CDialog {
 public:
  CKestrixDlg();

  // Ends this generation (saving data exchange, then hidden) and runs a fresh
  // generation modally where this one stands; returns when it and every
  // generation opened from it have closed. The last action of every command
  // handler.
  void ReopenDialog();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;

  afx_msg void OnPaint();
  afx_msg HCURSOR OnQueryDragIcon();
  afx_msg void OnChooseFolder();
  // The convert command behind button 1000 (ConvertTrains), then ReopenDialog.
  afx_msg void json_Trains_Reader();
  // The list handlers, one per setting: OnCBNSELCHANGE_ColTrainName to
  // OnCBNSELCHANGE_ColNotes.
#define KX_COLUMN_HANDLER(field, key, width, setting, ...) afx_msg void OnCBNSELCHANGE_##setting();
  KX_TRAIN_ATTRIBUTES(KX_COLUMN_HANDLER)
#undef KX_COLUMN_HANDLER
  DECLARE_MESSAGE_MAP()

 private:
  // The common body of the list handlers; column indexes ColumnCombos and the
  // settings in the column table's order.
  void StoreColumnSelection(int column);
  // Where this generation's top-left corner stands on the screen.
  POINT StandingPlace() const;

  // Where this generation opens: where the one before it stood (none for the
  // first, which opens centred, and then holds where that was).
  std::optional<POINT> m_OpenAt;

  CStatusBar m_StatusBar;
  HICON m_hIcon;
  CString m_FolderText;
  // In the order of the column table.
  CString m_ColumnTexts[ColumnCount];
  CString m_VersionText;
};
