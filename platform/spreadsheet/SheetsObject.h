// Sheets: a workbook's sheets in tab order.
// Members: Item(index) (get; 1-based, or the sheet's name), Count (get).
#pragma once

#include "platform/spreadsheet/AutomationObject.h"

namespace platform::spreadsheet {

class SheetsObject final : public AutomationObject {
 public:
  static SheetsObject* Create(SpreadsheetApplication* application, Workbook& workbook);

 private:
  friend class ObjectPool<SheetsObject>;
  SheetsObject();
  HRESULT Call(DISPID member, CallKind kind, const Arguments& arguments, VARIANT* result) override;
  void Recycle() override;

  Workbook* workbook_ = nullptr;
};

}  // namespace platform::spreadsheet
