#include "platform/spreadsheet/Install.h"

#include <windows.h>

#include "platform/com/ClassRegistry.h"
#include "platform/com/Com.h"
#include "platform/spreadsheet/ApplicationFactory.h"
#include "platform/spreadsheet/ClassManifest.h"

namespace {

constexpr const OLECHAR* kProgId = OLESTR("Excel.Application");

// How this process serves "Excel.Application": result S_FALSE when the system
// has the class (Excel is installed), S_OK with the activation context that
// names ours, or the failure that allows neither.
struct Server {
  HRESULT result;
  HANDLE context;
};

HMODULE ThisModule() {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&ThisModule), &module);
  return module;
}

Server FindServer() {
  CLSID clsid;
  const HRESULT found = CLSIDFromProgID(kProgId, &clsid);
  if (SUCCEEDED(found)) return {S_FALSE, INVALID_HANDLE_VALUE};
  if (found != CO_E_CLASSSTRING && found != REGDB_E_CLASSNOTREG) return {found, INVALID_HANDLE_VALUE};
  ACTCTXW request{};
  request.cbSize = sizeof request;
  request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID | ACTCTX_FLAG_HMODULE_VALID;
  request.hModule = ThisModule();
  request.lpResourceName = MAKEINTRESOURCEW(IDR_SPREADSHEET_CLASS_MANIFEST);
  HANDLE context = CreateActCtxW(&request);
  if (context == INVALID_HANDLE_VALUE) return {HRESULT_FROM_WIN32(GetLastError()), context};
  return {S_OK, context};  // kept for the process's life
}

}  // namespace

HRESULT InstallSpreadsheetApplication() {
  // Decided before any thread activates the context, which would answer the
  // lookup itself.
  static const Server server = FindServer();
  if (server.result != S_OK) return server.result;
  thread_local bool activated = false;
  if (!activated) {
    ULONG_PTR cookie = 0;
    if (!ActivateActCtx(server.context, &cookie)) return HRESULT_FROM_WIN32(GetLastError());
    activated = true;  // never deactivated: the thread keeps it
  }
  return platform::RegisterComClass(kProgId, kSpreadsheetApplicationClass, CLSCTX_LOCAL_SERVER,
                                    StartSpreadsheetApplication);
}
