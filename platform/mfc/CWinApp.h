// The application object. Exactly one exists, a global constructed during
// static initialisation; AfxWinMain (platform/entry) runs its InitInstance on
// the user-interface thread and, whether it returns TRUE or FALSE, ends with
// ExitInstance (no message loop of its own is run: a dialog-based program
// lives inside its modal loops).
#pragma once

#include "platform/mfc/CWinThread.h"

class CWinApp : public CWinThread {
 public:
  explicit CWinApp(LPCSTR lpszAppName = nullptr);
  ~CWinApp() override;

  BOOL InitInstance() override;

  // Handler of the framework's help command (ID_HELP). No help file exists,
  // so there is nothing to show.
  afx_msg void OnHelp();

  LPCSTR m_pszAppName;
  LPCSTR m_pszRegistryKey;
  HINSTANCE m_hInstance;

 protected:
  // Names the registry key; nothing is stored under it.
  void SetRegistryKey(LPCSTR lpszRegistryKey);

  DECLARE_MESSAGE_MAP()
};

#define ID_HELP 0xE146

// The one application object, or nullptr before it is constructed.
CWinApp* AfxGetApp();
