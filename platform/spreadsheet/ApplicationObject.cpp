#include "platform/spreadsheet/ApplicationObject.h"

#include "platform/spreadsheet/RangeObject.h"
#include "platform/spreadsheet/WorkbooksObject.h"

namespace platform::spreadsheet {

ApplicationObject::ApplicationObject() = default;

IDispatch* ApplicationObject::For(SpreadsheetApplication* application) {
  if (ApplicationObject* existing = application->applicationObject) {
    existing->AddRef();
    return existing;
  }
  ApplicationObject* object = ObjectPool<ApplicationObject>::Take();
  object->Attach(application);
  application->applicationObject = object;
  return object;
}

void ApplicationObject::Recycle() {
  if (application_->applicationObject == this) application_->applicationObject = nullptr;
  Detach();
  ObjectPool<ApplicationObject>::Give(this);
}

HRESULT ApplicationObject::Call(DISPID member, CallKind kind, Arguments arguments, VARIANT* result) {
  switch (member) {
    case kVisible:
      if (kind == CallKind::Get) {
        ReturnBool(result, application_->Visible());
        return S_OK;
      } else {
        bool visible;
        HRESULT converted = BoolOf(arguments.Value(), visible);
        if (SUCCEEDED(converted)) application_->SetVisible(visible);
        return converted;
      }
    case kWorkbooks:
      if (result) ReturnObject(result, WorkbooksObject::Create(application_));
      return S_OK;
    case kQuit:
      return application_->Quit();
    case kCells: {
      LONG row, column;
      HRESULT converted = LongOf(arguments[0], row);
      if (SUCCEEDED(converted)) converted = LongOf(arguments[1], column);
      if (FAILED(converted)) return converted;
      Worksheet* sheet = application_->ActiveSheet();
      if (!sheet) return E_FAIL;  // no workbook is open
      return RangeObject::Get(application_, *sheet, row, column, result);
    }
  }
  return DISP_E_MEMBERNOTFOUND;
}

}  // namespace platform::spreadsheet
