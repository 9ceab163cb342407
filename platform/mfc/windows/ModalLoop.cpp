// The modal loop of a framework window on Windows: the system's messages, or
// a renderer's input where one stands in for the display.
#include "platform/mfc/CWnd.h"
#include "platform/mfc/DeferredCommand.h"
#include "platform/mfc/ModalInput.h"
#include "platform/win32/Renderer.h"

int CWnd::RunModalLoop() {
  while (!m_bModalEnded) {
    if (platform::Renderer* renderer = platform::FindRenderer()) {
      afx_detail::DeliverInput(m_hWnd, renderer->WaitForInput(m_hWnd));
      MSG command;
      while (!m_bModalEnded &&
             PeekMessageA(&command, m_hWnd, afx_detail::kDeferredCommand, afx_detail::kDeferredCommand, PM_REMOVE))
        CWnd::OnCommand(command.wParam, command.lParam);
      if (!m_bModalEnded) renderer->UpdateDialog(m_hWnd);
      continue;
    }
    MSG msg;
    const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    if (got <= 0) {
      // WM_QUIT (or a broken queue) ends this loop; the loops outside it see it too.
      if (got == 0) PostQuitMessage(static_cast<int>(msg.wParam));
      EndModalLoop(-1);
      break;
    }
    if (msg.hwnd == m_hWnd && msg.message == afx_detail::kDeferredCommand) {
      CWnd::OnCommand(msg.wParam, msg.lParam);
    } else if (!IsDialogMessageA(m_hWnd, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  return m_nModalResult;
}
