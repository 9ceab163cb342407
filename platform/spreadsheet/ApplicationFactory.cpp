#include "platform/spreadsheet/ApplicationFactory.h"

#include <new>

#include "platform/spreadsheet/ApplicationObject.h"

HRESULT StartSpreadsheetApplication(REFIID riid, void** ppv) {
  using platform::spreadsheet::SpreadsheetApplication;
  *ppv = nullptr;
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
