#include "platform/mfc/CStatusBar.h"

#include <cstdint>
#include <vector>

#include "platform/win32/StatusBar.h"

namespace {

constexpr DWORD kBarStyles = 0x0000FFFF;  // the CBRS_* bits

}  // namespace

CStatusBar::CStatusBar() : m_dwStyle(0), m_crBkColor(CLR_DEFAULT) {}

CStatusBar::~CStatusBar() = default;

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
  m_dwStyle = dwStyle & kBarStyles;
  HWND hWnd = CreateWindowExA(0, "msctls_statusbar32", "", dwStyle & ~kBarStyles, 0, 0, 0, 0, pParentWnd->m_hWnd,
                              reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(nID)), nullptr, nullptr);
  return hWnd != nullptr && SubclassWindow(hWnd);
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount) {
  m_panes.clear();
  BOOL result = TRUE;
  for (int i = 0; i < nIDCount; ++i) {
    m_panes.push_back(Pane{lpIDArray[i], SBPS_NORMAL, 0});
    // There is no string table, so every indicator id other than a separator
    // lacks its text, as a missing string resource does in MFC.
    if (lpIDArray[i] != 0) result = FALSE;
  }
  UpdateParts();
  return result;
}

void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth) {
  if (nIndex < 0 || nIndex >= static_cast<int>(m_panes.size())) return;
  m_panes[static_cast<std::size_t>(nIndex)] = Pane{nID, nStyle, cxWidth};
  UpdateParts();
}

BOOL CStatusBar::SetPaneText(int nIndex, LPCSTR lpszNewText, BOOL) {
  if (nIndex < 0 || nIndex >= static_cast<int>(m_panes.size())) return FALSE;
  UINT type = m_panes[static_cast<std::size_t>(nIndex)].nStyle & (SBPS_NOBORDERS | SBPS_POPOUT);
  return static_cast<BOOL>(
      SendMessage(SB_SETTEXTA, static_cast<WPARAM>(nIndex) | type, reinterpret_cast<LPARAM>(lpszNewText)));
}

CString CStatusBar::GetPaneText(int nIndex) const {
  CString text;
  const int length = LOWORD(::SendMessageA(m_hWnd, SB_GETTEXTLENGTHA, static_cast<WPARAM>(nIndex), 0));
  ::SendMessageA(m_hWnd, SB_GETTEXTA, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(text.GetBuffer(length)));
  text.ReleaseBuffer();
  return text;
}

LRESULT CStatusBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == SB_SETBKCOLOR) m_crBkColor = static_cast<COLORREF>(lParam);
  if (message != WM_SIZEPARENT) return CWnd::WindowProc(message, wParam, lParam);
  OnSizeParent(reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam));
  return 0;
}

void CStatusBar::OnSizeParent(AFX_SIZEPARENTPARAMS* layout) {
  // Its own style, not IsWindowVisible: the dialog may not be shown yet.
  if ((GetWindowLongPtrA(m_hWnd, GWL_STYLE) & WS_VISIBLE) == 0) return;
  RECT& rest = layout->rect;
  const int width = rest.right - rest.left;
  const int height = platform::StatusBarHeight(m_hWnd);
  if (m_dwStyle & CBRS_ALIGN_TOP) {
    MoveWindow(m_hWnd, rest.left, rest.top, width, height, TRUE);
    rest.top += height;
  } else {
    MoveWindow(m_hWnd, rest.left, rest.bottom - height, width, height, TRUE);
    rest.bottom -= height;
  }
}

// Each pane ends where its width runs out; a stretching pane takes the rest.
void CStatusBar::UpdateParts() {
  if (m_panes.empty()) return;
  std::vector<int> rights;
  int right = 0;
  for (const Pane& pane : m_panes) {
    right += pane.cxWidth;
    rights.push_back((pane.nStyle & SBPS_STRETCH) ? -1 : right);
  }
  SendMessage(SB_SETPARTS, rights.size(), reinterpret_cast<LPARAM>(rights.data()));
}
