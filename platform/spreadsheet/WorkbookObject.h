// Workbook: one open workbook. Members: Sheets (get), Application (get).
// Sheets answers the same collection object every time: the workbook object
// holds one reference on it from the first Sheets until its own last Release.
#pragma once

#include "platform/spreadsheet/AutomationObject.h"

namespace platform::spreadsheet {

class SheetsObject;

class WorkbookObject final : public AutomationObject {
 public:
  static WorkbookObject* Create(SpreadsheetApplication* application, Workbook& workbook);

 private:
  friend class ObjectPool<WorkbookObject>;
  WorkbookObject();
  HRESULT Call(DISPID member, CallKind kind, const Arguments& arguments, VARIANT* result) override;
  void Recycle() override;

  Workbook* workbook_ = nullptr;
  SheetsObject* sheets_ = nullptr;  // one reference held; made at the first Sheets
};

}  // namespace platform::spreadsheet
