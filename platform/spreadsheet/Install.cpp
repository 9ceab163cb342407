#include "platform/spreadsheet/Install.h"

#include <new>

#include "platform/com/ClassRegistry.h"
#include "platform/com/ComRuntime.h"
#include "platform/spreadsheet/ApplicationObject.h"

namespace {

HRESULT StartApplication(REFIID riid, void** ppv) {
  using platform::spreadsheet::SpreadsheetApplication;
  SpreadsheetApplication* application = nullptr;
  IDispatch* object = nullptr;
  try {
    application = SpreadsheetApplication::Start();
    object = platform::spreadsheet::ApplicationObject::For(application);
  } catch (const std::bad_alloc&) {
    if (application) application->Release();
    return E_OUTOFMEMORY;  // no exception leaves the server
  }
  application->Release();  // the application object now holds it
  HRESULT result = object->QueryInterface(riid, ppv);
  object->Release();
  return result;
}

}  // namespace

HRESULT InstallSpreadsheetApplication() {
  return platform::RegisterComClass(OLESTR("Excel.Application"), kSpreadsheetApplicationClass, CLSCTX_LOCAL_SERVER,
                                    StartApplication);
}
