// Worksheet: one sheet of a workbook.
// Members: Range(reference) (get, one A1 cell), Cells(row, column) (get), Name (get).
#pragma once

#include "platform/spreadsheet/AutomationObject.h"

namespace platform::spreadsheet {

class WorksheetObject final : public AutomationObject {
 public:
  static WorksheetObject* Create(SpreadsheetApplication* application, Worksheet& sheet);

 private:
  friend class ObjectPool<WorksheetObject>;
  WorksheetObject();
  HRESULT Call(DISPID member, CallKind kind, const Arguments& arguments, VARIANT* result) override;
  void Recycle() override;

  Worksheet* sheet_ = nullptr;
};

}  // namespace platform::spreadsheet
