// Application: the object "Excel.Application" creates.
// Members: Visible (get, put), Workbooks (get), Quit (method),
// Cells(row, column) (get) on the active sheet of the active workbook.
#pragma once

#include "platform/spreadsheet/AutomationClass.h"

namespace platform::spreadsheet {

class ApplicationObject final : public AutomationClass<ApplicationObject> {
 public:
  // The application's object with one new reference: the existing one, or a new one.
  static IDispatch* For(SpreadsheetApplication* application);

 private:
  friend class AutomationClass<ApplicationObject>;
  friend class ObjectPool<ApplicationObject>;

  enum : DISPID { kVisible = 1, kWorkbooks, kQuit, kCells };
  static constexpr Member kMembers[] = {
      {OLESTR("Visible"), kVisible, DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT, 0},
      {OLESTR("Workbooks"), kWorkbooks, DISPATCH_PROPERTYGET, 0},
      {OLESTR("Quit"), kQuit, DISPATCH_METHOD, 0},
      {OLESTR("Cells"), kCells, DISPATCH_PROPERTYGET, 2},
  };

  ApplicationObject();
  HRESULT Call(DISPID member, CallKind kind, Arguments arguments, VARIANT* result);
  void Recycle() override;
};

}  // namespace platform::spreadsheet
