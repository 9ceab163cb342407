// The program's application object. Its InitInstance is the whole life of the
// program: start-up, then the first dialog generation run modally; it returns
// FALSE so that the framework ends the process without a message loop.
#pragma once

#include "platform/mfc/Afx.h"

class CKestrixApp : public CWinApp {
 public:
  BOOL InitInstance() override;

  DECLARE_MESSAGE_MAP()
};

extern CKestrixApp theApp;
