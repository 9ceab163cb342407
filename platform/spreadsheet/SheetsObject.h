// Sheets: a workbook's sheets in tab order.
// Members: Item(index) (get; 1-based, or the sheet's name), Count (get).
// Item answers the same object for a sheet every time: the collection holds
// one reference on each sheet object it made until its own last Release.
#pragma once

#include <vector>

#include "platform/spreadsheet/AutomationClass.h"

namespace platform::spreadsheet {

class WorksheetObject;

class SheetsObject final : public AutomationClass<SheetsObject> {
 public:
  static SheetsObject* Create(SpreadsheetApplication* application, Workbook& workbook);

 private:
  friend class AutomationClass<SheetsObject>;
  friend class ObjectPool<SheetsObject>;

  enum : DISPID { kItem = 1, kCount };
  static constexpr Member kMembers[] = {
      {OLESTR("Item"), kItem, DISPATCH_PROPERTYGET, 1},
      {OLESTR("Count"), kCount, DISPATCH_PROPERTYGET, 0},
  };

  SheetsObject();
  // Item(number) of a sheet whose object is kept; every other call goes to Call.
  HRESULT CallQuickly(DISPID member, CallKind kind, Arguments arguments, VARIANT* result) noexcept;
  HRESULT Call(DISPID member, CallKind kind, Arguments arguments, VARIANT* result);
  std::size_t FindByName(const VARIANTARG& name) const;    // the sheet's index; the count when none
  HRESULT FirstSheet(std::size_t index, VARIANT* result);  // makes the sheet's object
  void Recycle() override;

  Workbook* workbook_ = nullptr;
  std::vector<WorksheetObject*> sheets_;  // by index; one reference held on each made
};

}  // namespace platform::spreadsheet
