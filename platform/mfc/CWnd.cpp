#include "platform/mfc/CWnd.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/win32/Monitor.h"

namespace {

struct HandleMaps {
  std::unordered_map<HWND, CWnd*> permanent;
  std::unordered_map<HWND, std::unique_ptr<CWnd>> temporary;
};

// Deliberately never destroyed, like the window table it mirrors.
HandleMaps& Maps() {
  static HandleMaps* maps = new HandleMaps;
  return *maps;
}

CWnd* FromHandlePermanent(HWND hWnd) {
  auto& permanent = Maps().permanent;
  auto it = permanent.find(hWnd);
  return it == permanent.end() ? nullptr : it->second;
}

// The temporary CWnds of a window tree about to be destroyed.
void DeleteTemporaries(HWND hWnd) {
  for (HWND child = GetWindow(hWnd, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    DeleteTemporaries(child);
  }
  auto& temporary = Maps().temporary;
  auto it = temporary.find(hWnd);
  if (it != temporary.end()) {
    it->second->m_hWnd = nullptr;
    temporary.erase(it);
  }
}

}  // namespace

LRESULT AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* wnd = FromHandlePermanent(hWnd);
  if (wnd == nullptr) return DefWindowProcA(hWnd, message, wParam, lParam);
  UINT savedMessage = wnd->m_currentMessage;
  WPARAM savedWParam = wnd->m_currentWParam;
  LPARAM savedLParam = wnd->m_currentLParam;
  wnd->m_currentMessage = message;
  wnd->m_currentWParam = wParam;
  wnd->m_currentLParam = lParam;
  LRESULT result = wnd->WindowProc(message, wParam, lParam);
  wnd->m_currentMessage = savedMessage;
  wnd->m_currentWParam = savedWParam;
  wnd->m_currentLParam = savedLParam;
  if (message == WM_NCDESTROY) wnd->Detach();
  return result;
}

CWnd::CWnd()
    : m_hWnd(nullptr),
      m_pfnSuper(nullptr),
      m_currentMessage(0),
      m_currentWParam(0),
      m_currentLParam(0),
      m_bModalEnded(FALSE),
      m_nModalResult(-1) {}

CWnd::~CWnd() {
  if (m_hWnd != nullptr && FromHandlePermanent(m_hWnd) == this) DestroyWindow();
}

CWnd* CWnd::FromHandle(HWND hWnd) {
  if (hWnd == nullptr) return nullptr;
  if (CWnd* wnd = FromHandlePermanent(hWnd)) return wnd;
  auto& slot = Maps().temporary[hWnd];
  if (!slot) {
    slot = std::make_unique<CWnd>();
    slot->m_hWnd = hWnd;
  }
  return slot.get();
}

HWND CWnd::GetSafeHwnd() const { return m_hWnd; }

CWnd* CWnd::GetDlgItem(int nID) const { return FromHandle(::GetDlgItem(m_hWnd, nID)); }

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::SendMessageA(m_hWnd, message, wParam, lParam);
}

void CWnd::GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }

void CWnd::GetWindowRect(LPRECT lpRect) const { ::GetWindowRect(m_hWnd, lpRect); }

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
  return ::SetWindowPos(m_hWnd, pWndInsertAfter != nullptr ? pWndInsertAfter->m_hWnd : nullptr, x, y, cx, cy, nFlags);
}

void CWnd::CenterWindow() {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (!GetMonitorInfoA(MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST), &monitor)) return;
  RECT place{};
  ::GetWindowRect(m_hWnd, &place);
  const RECT& work = monitor.rcWork;
  const LONG width = place.right - place.left, height = place.bottom - place.top;
  // Larger than the work area: its top-left corner in it, where the caption is.
  const LONG x = std::max(work.left, work.left + (work.right - work.left - width) / 2);
  const LONG y = std::max(work.top, work.top + (work.bottom - work.top - height) / 2);
  ::SetWindowPos(m_hWnd, nullptr, static_cast<int>(x), static_cast<int>(y), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }

BOOL CWnd::IsZoomed() const { return ::IsZoomed(m_hWnd); }

HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon) {
  return reinterpret_cast<HICON>(
      SendMessage(WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(hIcon)));
}

void CWnd::RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver) {
  AFX_SIZEPARENTPARAMS layout{};
  ::GetClientRect(m_hWnd, &layout.rect);
  for (HWND child = GetWindow(m_hWnd, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    UINT id = static_cast<UINT>(GetDlgCtrlID(child));
    if (id < nIDFirst || id > nIDLast) continue;
    ::SendMessageA(child, WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
  }
  const RECT& rest = layout.rect;
  if (HWND leftOver = ::GetDlgItem(m_hWnd, static_cast<int>(nIDLeftOver))) {
    MoveWindow(leftOver, rest.left, rest.top, rest.right - rest.left, rest.bottom - rest.top, TRUE);
  }
}

BOOL CWnd::DestroyWindow() {
  if (m_hWnd == nullptr) return FALSE;
  HWND hWnd = m_hWnd;
  DeleteTemporaries(hWnd);
  BOOL result = ::DestroyWindow(hWnd);
  // A window without our procedure (a temporary CWnd's) does not see WM_NCDESTROY here.
  if (m_hWnd == hWnd) Detach();
  return result;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  return result;
}

void CWnd::DoDataExchange(CDataExchange*) {}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message == WM_COMMAND) {
    if (!OnCommand(wParam, lParam)) return FALSE;
    *pResult = 0;
    return TRUE;
  }
  const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(message);
  if (entry == nullptr) return FALSE;
  *pResult = entry->pfn(this);
  return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM) { return OnCmdMsg(LOWORD(wParam), HIWORD(wParam)); }

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_pfnSuper != nullptr) return CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
  return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() { return DefWindowProc(m_currentMessage, m_currentWParam, m_currentLParam); }

void CWnd::OnPaint() { Default(); }

HCURSOR CWnd::OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(Default()); }

BOOL CWnd::SubclassWindow(HWND hWnd) {
  if (m_hWnd != nullptr || !IsWindow(hWnd) || FromHandlePermanent(hWnd) != nullptr) return FALSE;
  DeleteTemporaries(hWnd);
  Maps().permanent[hWnd] = this;
  m_hWnd = hWnd;
  m_pfnSuper =
      reinterpret_cast<WNDPROC>(SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
  return TRUE;
}

HWND CWnd::Detach() {
  HWND hWnd = m_hWnd;
  if (hWnd == nullptr) return nullptr;
  Maps().permanent.erase(hWnd);
  if (IsWindow(hWnd) && m_pfnSuper != nullptr) {
    SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
  }
  m_pfnSuper = nullptr;
  m_hWnd = nullptr;
  return hWnd;
}

void CWnd::EndModalLoop(int nResult) {
  m_nModalResult = nResult;
  m_bModalEnded = TRUE;
}

BOOL CWnd::IsModalLoopEnded() const { return m_bModalEnded; }
