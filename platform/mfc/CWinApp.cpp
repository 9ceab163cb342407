#include "platform/mfc/CWinApp.h"

#include <cstdio>
#include <cstdlib>

namespace {

CWinApp* g_app = nullptr;

}  // namespace

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCSTR lpszAppName) : m_pszAppName(lpszAppName), m_pszRegistryKey(nullptr), m_hInstance(nullptr) {
  if (g_app != nullptr) {
    std::fprintf(stderr, "CWinApp: a second application object was constructed\n");
    std::abort();
  }
  g_app = this;
}

CWinApp::~CWinApp() { g_app = nullptr; }

BOOL CWinApp::InitInstance() { return TRUE; }

void CWinApp::OnHelp() {}

void CWinApp::SetRegistryKey(LPCSTR lpszRegistryKey) { m_pszRegistryKey = lpszRegistryKey; }

CWinApp* AfxGetApp() { return g_app; }
