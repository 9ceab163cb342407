// The framework's status bar: a "msctls_statusbar32" child window with panes.
// As a control bar it answers its parent's WM_SIZEPARENT (CWnd::RepositionBars):
// a visible bar takes a strip of the free area along the top (CBRS_ALIGN_TOP)
// or else the bottom, the full free width, and moves into it.
// Differs from MFC: it derives from CWnd directly (no CControlBar) and answers
// WM_SIZEPARENT in WindowProc (there is no ON_MESSAGE); no string table exists,
// so an indicator id gives an empty pane text.
#pragma once

#include <vector>

#include "platform/mfc/CString.h"
#include "platform/mfc/CWnd.h"

#define AFX_IDW_STATUS_BAR 0xE801
#define CBRS_ALIGN_TOP 0x2000L
#define CBRS_ALIGN_BOTTOM 0x8000L
#define CBRS_BORDER_TOP 0x0200L
#define CBRS_TOP (CBRS_ALIGN_TOP | 0x0800L)
#define CBRS_BOTTOM (CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP)
#define SBPS_NORMAL 0x0000
#define SBPS_NOBORDERS SBT_NOBORDERS
#define SBPS_POPOUT SBT_POPOUT
#define SBPS_STRETCH 0x08000000

class CStatusBar : public CWnd {
 public:
  CStatusBar();
  ~CStatusBar() override;

  // The bar's window, laid along the bottom of the parent's client area. The
  // CBRS_* bits of dwStyle stay with the bar; the WS_* bits go to the window.
  virtual BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                      UINT nID = AFX_IDW_STATUS_BAR);
  // One pane per id, each with the text of the string resource of that id:
  // FALSE when an id other than 0 has none (its pane stays empty).
  BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);
  void SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth);
  BOOL SetPaneText(int nIndex, LPCSTR lpszNewText, BOOL bUpdate = TRUE);
  CString GetPaneText(int nIndex) const;
  // Differs from MFC, which has no such call: the background colour last
  // given to the bar with SB_SETBKCOLOR (CLR_DEFAULT before), for what
  // reports the bar's message (Windows' control cannot be asked for it).
  COLORREF GetBkColor() const { return m_crBkColor; }

  DWORD GetBarStyle() const { return m_dwStyle; }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void OnSizeParent(AFX_SIZEPARENTPARAMS* layout);
  struct Pane {
    UINT nID;
    UINT nStyle;
    int cxWidth;
  };
  void UpdateParts();

  DWORD m_dwStyle;
  COLORREF m_crBkColor;
  std::vector<Pane> m_panes;
};
