#include "platform/entry/Entry.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "platform/mfc/CWinApp.h"

int AfxWinMain(int, char**) {
  CWinApp* app = AfxGetApp();
  if (app == nullptr) {
    std::fprintf(stderr, "AfxWinMain: the program has no application object\n");
    std::abort();
  }
  app->m_hInstance = GetModuleHandleA(nullptr);
  // A dialog-based program lives inside InitInstance's modal loops; with no
  // window left afterwards there is no message loop to run.
  app->InitInstance();
  return app->ExitInstance();
}
