// A window object of the framework: a C++ object attached to an HWND. A
// permanent CWnd (a dialog, a status bar) receives the window's messages
// through its message map; GetDlgItem on a window that has no CWnd of its own
// gives a temporary CWnd, owned by the framework and valid until that window
// is destroyed, as in MFC.
#pragma once

#include "platform/mfc/CCmdTarget.h"
#include "platform/win32/Window.h"

class CDataExchange;

// The layout message of RepositionBars: lParam points to the parameters.
#define WM_SIZEPARENT 0x0361
// Differs from MFC: only the free rectangle (no deferred window positions, no
// total size, no stretch flag); a bar moves itself at once.
struct AFX_SIZEPARENTPARAMS {
  RECT rect;  // the part of the parent's client area no bar has taken yet
};

class CWnd : public CCmdTarget {
 public:
  CWnd();
  ~CWnd() override;
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  HWND m_hWnd;

  // The permanent CWnd of the window, else a temporary one; nullptr for no window.
  static CWnd* FromHandle(HWND hWnd);
  HWND GetSafeHwnd() const;

  CWnd* GetDlgItem(int nID) const;
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  void GetClientRect(LPRECT lpRect) const;
  // In screen coordinates.
  void GetWindowRect(LPRECT lpRect) const;
  // pWndInsertAfter as the window's handle (nullptr for none).
  BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
  // Centres a top-level window on the work area of its monitor, kept within
  // it when larger. Differs from MFC: no alternate owner, and a window with
  // a parent or an owner is centred on its monitor's work area too (MFC
  // centres it on that window).
  void CenterWindow();
  BOOL IsIconic() const;
  BOOL IsZoomed() const;
  HICON SetIcon(HICON hIcon, BOOL bBigIcon);
  // Lays the control bars with ids nIDFirst..nIDLast along the client area's
  // edges and gives the child nIDLeftOver, if there is one, the rest of the
  // client area: each child in the range is sent WM_SIZEPARENT with the area
  // still free, in creation order; a control bar takes its part of it, other
  // windows ignore the message.
  void RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver);

  // Runs DoDataExchange: TRUE saves the controls into the members, FALSE
  // loads them into the controls.
  BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
  virtual BOOL DestroyWindow();

  // The window procedure of every permanent CWnd.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

 protected:
  virtual void DoDataExchange(CDataExchange* pDX);
  // Dispatches through the message map; FALSE when no entry handles it.
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  // The window class's own procedure (the one in place before the CWnd took over).
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // DefWindowProc for the message being handled now.
  LRESULT Default();

  afx_msg void OnPaint();
  afx_msg HCURSOR OnQueryDragIcon();

  // Makes this CWnd the permanent object of hWnd and routes its messages here.
  BOOL SubclassWindow(HWND hWnd);
  // Forgets the window (on WM_NCDESTROY, or before the CWnd goes away).
  HWND Detach();

  // Modal loop: acts on the renderer's input for this window until
  // EndModalLoop has been called; returns its result.
  int RunModalLoop();
  void EndModalLoop(int nResult);
  BOOL IsModalLoopEnded() const;

 private:
  friend LRESULT AfxWndProc(HWND, UINT, WPARAM, LPARAM);
  friend class CDialog;  // sets up the modal state before the dialog exists

  WNDPROC m_pfnSuper;
  UINT m_currentMessage;
  WPARAM m_currentWParam;
  LPARAM m_currentLParam;
  BOOL m_bModalEnded;
  int m_nModalResult;
};

// The procedure that routes a window's messages to its permanent CWnd.
LRESULT AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
