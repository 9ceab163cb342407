// Application: the object "Excel.Application" creates.
// Members: Visible (get, put), Workbooks (get), Quit (method),
// Cells(row, column) (get) on the active sheet of the active workbook.
#pragma once

#include "platform/spreadsheet/AutomationObject.h"

namespace platform::spreadsheet {

class ApplicationObject final : public AutomationObject {
 public:
  // The application's object with one new reference: the existing one, or a new one.
  static IDispatch* For(SpreadsheetApplication* application);

 private:
  friend class ObjectPool<ApplicationObject>;
  ApplicationObject();
  HRESULT Call(DISPID member, CallKind kind, const Arguments& arguments, VARIANT* result) override;
  void Recycle() override;
};

}  // namespace platform::spreadsheet
