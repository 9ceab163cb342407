// Worksheet: one sheet of a workbook.
// Members: Range(reference) (get: one A1 cell, or an area "A2:A10001"),
// Cells(row, column) (get), Name (get).
#pragma once

#include "platform/spreadsheet/AutomationClass.h"

namespace platform::spreadsheet {

class WorksheetObject final : public AutomationClass<WorksheetObject> {
 public:
  static WorksheetObject* Create(SpreadsheetApplication* application, Worksheet& sheet);

 private:
  friend class AutomationClass<WorksheetObject>;
  friend class ObjectPool<WorksheetObject>;

  enum : DISPID { kRange = 1, kCells, kName };
  static constexpr Member kMembers[] = {
      {OLESTR("Range"), kRange, DISPATCH_PROPERTYGET, 1},
      {OLESTR("Cells"), kCells, DISPATCH_PROPERTYGET, 2},
      {OLESTR("Name"), kName, DISPATCH_PROPERTYGET, 0},
  };

  WorksheetObject();
  // Range of the usual reference ("C12") while a range object is at hand;
  // every other call goes to Call.
  HRESULT CallQuickly(DISPID member, CallKind kind, Arguments arguments, VARIANT* result) noexcept;
  HRESULT Call(DISPID member, CallKind kind, Arguments arguments, VARIANT* result);
  HRESULT ConvertedRange(const VARIANTARG& reference, VARIANT* result);  // a reference not given as a text
  HRESULT RangeOf(std::basic_string_view<OLECHAR> reference, VARIANT* result);
  HRESULT Cells(Arguments arguments, VARIANT* result);
  void Recycle() override;

  Worksheet* sheet_ = nullptr;
};

}  // namespace platform::spreadsheet
