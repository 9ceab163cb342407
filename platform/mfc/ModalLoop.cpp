// The modal loop of a framework window, on the renderer's input.
#include "platform/mfc/CWnd.h"
#include "platform/mfc/ModalInput.h"
#include "platform/win32/Renderer.h"

int CWnd::RunModalLoop() {
  platform::Renderer& renderer = platform::GetRenderer();
  while (!m_bModalEnded) {
    platform::InputEvent input = renderer.WaitForInput(m_hWnd);
    afx_detail::DeliverInput(m_hWnd, input);
    if (!m_bModalEnded) renderer.UpdateDialog(m_hWnd);
  }
  return m_nModalResult;
}
