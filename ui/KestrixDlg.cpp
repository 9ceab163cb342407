#include "ui/KestrixDlg.h"

#include <cstdio>

#include "platform/win32/FileApi.h"
#include "res/Resource.h"
#include "state/AppState.h"
#include "state/AppStatus.h"
#include "state/ColumnTable.h"
#include "state/StatusTexts.h"
#include "state/TrainAttributes.h"
#include "traindata/TrainsFile.h"

namespace {

constexpr DWORD StatusBarStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM;
static_assert(StatusBarStyle == 0x50008200);
// The framework's range of control-bar ids.
constexpr UINT ControlBarFirst = 0xE800;
constexpr UINT ControlBarLast = 0xE8FF;
constexpr int ListItemCount = 11;

}  // namespace

BEGIN_MESSAGE_MAP(CKestrixDlg, CDialog)
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
ON_BN_CLICKED(IDC_CHOOSE_FOLDER, &CKestrixDlg::OnChooseFolder)
ON_BN_CLICKED(IDC_CONVERT, &CKestrixDlg::json_Trains_Reader)
#define KX_COLUMN_HANDLER(field, key, width, setting, attribute, header, comboId, ...) \
  ON_CBN_SELCHANGE(comboId, &CKestrixDlg::OnCBNSELCHANGE_##setting)
KX_TRAIN_ATTRIBUTES(KX_COLUMN_HANDLER)
#undef KX_COLUMN_HANDLER
END_MESSAGE_MAP()

CKestrixDlg::CKestrixDlg() : CDialog(IDD_KESTRIX_DIALOG, nullptr) {
  m_hIcon = LoadIconA(AfxGetApp()->m_hInstance, MAKEINTRESOURCEA(IDR_MAINFRAME));
}

void CKestrixDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_FOLDER_TEXT, m_FolderText);
  for (int column = 0; column < ColumnCount; ++column)
    DDX_Text(pDX, ColumnTable[column].comboId, m_ColumnTexts[column]);
  DDX_Text(pDX, IDC_VERSION_TEXT, m_VersionText);
}

BOOL CKestrixDlg::OnInitDialog() {
  m_FolderText = AppState.SimulationFolder;
  m_VersionText = AppState.VersionText;

  for (int column = 0; column < ColumnCount; ++column)
    AppState.ColumnCombos[column] = GetDlgItem(ColumnTable[column].comboId);

  if (AppState.FolderChosen == FolderChosenState::FillTheLists) {
    for (CWnd* combo : AppState.ColumnCombos) combo->SendMessage(CB_RESETCONTENT, 0, 0);
    for (int n = 1; n <= ListItemCount; ++n) {
      char item[5];
      std::snprintf(item, sizeof item, "%02d", n);
      for (CWnd* combo : AppState.ColumnCombos) combo->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    }
  }

  for (int column = 0; column < ColumnCount; ++column) m_ColumnTexts[column] = ColumnSetting(column);

  if (AppState.FolderChosen == FolderChosenState::TestTheFolder) {
    if (FolderHoldsTrainsFile())
      ClearAppStatus();
    else
      SetAppStatus<StatusId::NoTrainsFileInFolder>();
  }

  CDialog::OnInitDialog();

  SetIcon(m_hIcon, TRUE);
  SetIcon(m_hIcon, FALSE);

  m_StatusBar.Create(this, StatusBarStyle, AFX_IDW_STATUS_BAR);
  static const UINT indicators[] = {ID_STATUS_PANE};
  m_StatusBar.SetIndicators(indicators, 1);
  RECT client;
  GetClientRect(&client);
  m_StatusBar.SetPaneInfo(0, ID_STATUS_PANE, SBPS_NORMAL, client.right - client.left - 100);

  AppState.ShownStatus = StatusId::None;
  if (AppState.StatusText[0] != '\0') {
    if (AppState.StatusIsError != 0)
      m_StatusBar.SendMessage(SB_SETBKCOLOR, 0, static_cast<LPARAM>(StatusErrorBackground));
    m_StatusBar.SetPaneText(0, AppState.StatusText, TRUE);
    AppState.ShownStatus = AppState.StatusKind;
    ClearAppStatus();
  }

  RepositionBars(ControlBarFirst, ControlBarLast, ID_STATUS_PANE);

  // Where the generation before stood; the first centred.
  if (m_OpenAt) {
    SetWindowPos(nullptr, static_cast<int>(m_OpenAt->x), static_cast<int>(m_OpenAt->y), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    CenterWindow();
    m_OpenAt = StandingPlace();
  }
  return TRUE;
}

void CKestrixDlg::OnPaint() {
  if (!IsIconic()) {
    CDialog::OnPaint();
    return;
  }
  CPaintDC dc(this);
  SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
  int cxIcon = GetSystemMetrics(SM_CXICON);
  int cyIcon = GetSystemMetrics(SM_CYICON);
  RECT client;
  GetClientRect(&client);
  int x = (client.right - client.left - cxIcon + 1) / 2;
  int y = (client.bottom - client.top - cyIcon + 1) / 2;
  dc.DrawIcon(x, y, m_hIcon);
}

HCURSOR CKestrixDlg::OnQueryDragIcon() { return static_cast<HCURSOR>(m_hIcon); }
