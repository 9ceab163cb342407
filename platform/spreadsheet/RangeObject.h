// Range: one cell of a sheet (AreaObject.h: several).
// Members: Value (get, put), Font (get), HorizontalAlignment (get, put), Select (method).
#pragma once

#include "platform/spreadsheet/AutomationClass.h"

namespace platform::spreadsheet {

class RangeObject final : public AutomationClass<RangeObject> {
 public:
  // The range of one cell into result: E_INVALIDARG for a reference that is not
  // one cell of the sheet, DISP_E_MEMBERNOTFOUND on a sheet without cells.
  static HRESULT Get(SpreadsheetApplication* application, Worksheet& sheet, std::basic_string_view<OLECHAR> reference,
                     VARIANT* result);
  static HRESULT Get(SpreadsheetApplication* application, Worksheet& sheet, LONG row, LONG column, VARIANT* result);
  // A cell's value as Value's get answers it (cell nullptr: never put, VT_EMPTY).
  static HRESULT ValueOf(const Cell* cell, VARIANT* result) noexcept;

 private:
  friend class AutomationClass<RangeObject>;
  friend class ObjectPool<RangeObject>;

  enum : DISPID { kValue = 1, kFont, kHorizontalAlignment, kSelect };
  static constexpr Member kMembers[] = {
      {OLESTR("Value"), kValue, DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT, 0},
      {OLESTR("Font"), kFont, DISPATCH_PROPERTYGET, 0},
      {OLESTR("HorizontalAlignment"), kHorizontalAlignment, DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT, 0},
      {OLESTR("Select"), kSelect, DISPATCH_METHOD, 0},
  };

  friend class WorksheetObject;  // its quick Range makes the range of a reference it parsed

  RangeObject();
  static HRESULT Make(SpreadsheetApplication* application, Worksheet& sheet, CellPosition position, VARIANT* result);
  // Value's get; every other call goes to Call.
  HRESULT CallQuickly(DISPID member, CallKind kind, Arguments arguments, VARIANT* result) noexcept;
  HRESULT Call(DISPID member, CallKind kind, Arguments arguments, VARIANT* result);
  HRESULT GetValue(VARIANT* result) const noexcept;
  HRESULT PutValue(const VARIANTARG& value);  // counted in the application's Activity
  HRESULT PutValueOfKind(const VARIANTARG& value);
  void Recycle() override;

  Worksheet* sheet_ = nullptr;
  CellPosition position_;
};

}  // namespace platform::spreadsheet
