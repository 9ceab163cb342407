// Workbook: one open workbook. Members: Sheets (get), Application (get).
// Sheets answers the same collection object every time: the workbook object
// holds one reference on it from the first Sheets until its own last Release.
#pragma once

#include "platform/spreadsheet/AutomationClass.h"

namespace platform::spreadsheet {

class SheetsObject;

class WorkbookObject final : public AutomationClass<WorkbookObject> {
 public:
  static WorkbookObject* Create(SpreadsheetApplication* application, Workbook& workbook);

 private:
  friend class AutomationClass<WorkbookObject>;
  friend class ObjectPool<WorkbookObject>;

  enum : DISPID { kSheets = 1, kApplication };
  static constexpr Member kMembers[] = {
      {OLESTR("Sheets"), kSheets, DISPATCH_PROPERTYGET, 0},
      {OLESTR("Application"), kApplication, DISPATCH_PROPERTYGET, 0},
  };

  WorkbookObject();
  // Sheets once the collection is made; every other call goes to Call.
  HRESULT CallQuickly(DISPID member, CallKind kind, Arguments arguments, VARIANT* result) noexcept;
  HRESULT Call(DISPID member, CallKind kind, Arguments arguments, VARIANT* result);
  void Recycle() override;

  Workbook* workbook_ = nullptr;
  SheetsObject* sheets_ = nullptr;  // one reference held; made at the first Sheets
};

}  // namespace platform::spreadsheet
