// Workbooks: the application's collection of open workbooks.
// Members: Open(path) (method, and get as the application also answers it), Count (get).
#pragma once

#include "platform/spreadsheet/AutomationObject.h"

namespace platform::spreadsheet {

class WorkbooksObject final : public AutomationObject {
 public:
  static WorkbooksObject* Create(SpreadsheetApplication* application);

 private:
  friend class ObjectPool<WorkbooksObject>;
  WorkbooksObject();
  HRESULT Call(DISPID member, CallKind kind, const Arguments& arguments, VARIANT* result) override;
  void Recycle() override;
};

}  // namespace platform::spreadsheet
