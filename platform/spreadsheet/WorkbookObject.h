// Workbook: one open workbook. Members: Sheets (get), Application (get).
#pragma once

#include "platform/spreadsheet/AutomationObject.h"

namespace platform::spreadsheet {

class WorkbookObject final : public AutomationObject {
 public:
  static WorkbookObject* Create(SpreadsheetApplication* application, Workbook& workbook);

 private:
  friend class ObjectPool<WorkbookObject>;
  WorkbookObject();
  HRESULT Call(DISPID member, CallKind kind, const Arguments& arguments, VARIANT* result) override;
  void Recycle() override;

  Workbook* workbook_ = nullptr;
};

}  // namespace platform::spreadsheet
