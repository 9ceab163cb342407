#include "platform/spreadsheet/WorkbookObject.h"

#include "platform/spreadsheet/ApplicationObject.h"
#include "platform/spreadsheet/SheetsObject.h"

namespace platform::spreadsheet {

WorkbookObject::WorkbookObject() = default;

WorkbookObject* WorkbookObject::Create(SpreadsheetApplication* application, Workbook& workbook) {
  WorkbookObject* object = ObjectPool<WorkbookObject>::Take();
  object->Attach(application);
  object->workbook_ = &workbook;
  return object;
}

void WorkbookObject::Recycle() {
  if (sheets_) sheets_->Release();
  sheets_ = nullptr;
  workbook_ = nullptr;
  Detach();
  ObjectPool<WorkbookObject>::Give(this);
}

HRESULT WorkbookObject::CallQuickly(DISPID member, CallKind kind, Arguments arguments, VARIANT* result) noexcept {
  // Kept rather than made for each call: every read chain asks for it, and a
  // hand-out is then one AddRef and its Release one decrement.
  if (member != kSheets || !result || !sheets_) return CallGuarded(member, kind, arguments, result);
  sheets_->AddRef();
  ReturnObject(result, sheets_);
  return S_OK;
}

HRESULT WorkbookObject::Call(DISPID member, CallKind, Arguments, VARIANT* result) {
  if (!result) return S_OK;
  if (member == kApplication) {
    ReturnObject(result, ApplicationObject::For(application_));
    return S_OK;
  }
  // The first Sheets makes the collection, which keeps the reference that
  // Create gives (see CallQuickly).
  if (!sheets_) sheets_ = SheetsObject::Create(application_, *workbook_);
  sheets_->AddRef();
  ReturnObject(result, sheets_);
  return S_OK;
}

}  // namespace platform::spreadsheet
