// A thread of the framework: its main window and its start and end hooks.
#pragma once

#include "platform/mfc/CCmdTarget.h"

class CWnd;

class CWinThread : public CCmdTarget {
 public:
  CWinThread();

  CWnd* m_pMainWnd;

  virtual BOOL InitInstance();
  // The thread's exit code.
  virtual int ExitInstance();
};
