// Workbooks: the application's collection of open workbooks.
// Members: Open(path) (method, and get as the application also answers it), Count (get).
#pragma once

#include "platform/spreadsheet/AutomationClass.h"

namespace platform::spreadsheet {

class WorkbooksObject final : public AutomationClass<WorkbooksObject> {
 public:
  static WorkbooksObject* Create(SpreadsheetApplication* application);

 private:
  friend class AutomationClass<WorkbooksObject>;
  friend class ObjectPool<WorkbooksObject>;

  enum : DISPID { kOpen = 1, kCount };
  static constexpr Member kMembers[] = {
      {OLESTR("Open"), kOpen, DISPATCH_METHOD | DISPATCH_PROPERTYGET, 1},
      {OLESTR("Count"), kCount, DISPATCH_PROPERTYGET, 0},
  };

  WorkbooksObject();
  HRESULT Call(DISPID member, CallKind kind, Arguments arguments, VARIANT* result);
  void Recycle() override;
};

}  // namespace platform::spreadsheet
