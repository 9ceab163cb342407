#include "platform/mfc/CWinThread.h"

CWinThread::CWinThread() : m_pMainWnd(nullptr) {}

BOOL CWinThread::InitInstance() { return FALSE; }

int CWinThread::ExitInstance() { return 0; }
