// Range of several cells ("A2:A10001"): their values at once.
// Members: Value (get): a 1-based two-dimensional SAFEARRAY of VARIANTs, rows
// by columns, each element as a one-cell range's Value answers it (VT_EMPTY
// for an empty cell), in a VT_ARRAY | VT_VARIANT.
// Where it differs from the application: no other member (DISP_E_MEMBERNOTFOUND),
// and an area of more than 2^24 cells answers E_OUTOFMEMORY.
#pragma once

#include "platform/spreadsheet/AutomationClass.h"

namespace platform::spreadsheet {

class AreaObject final : public AutomationClass<AreaObject> {
 public:
  // The range from first (top left) to last (bottom right) into result;
  // DISP_E_MEMBERNOTFOUND on a sheet without cells.
  static HRESULT Get(SpreadsheetApplication* application, Worksheet& sheet, CellPosition first, CellPosition last,
                     VARIANT* result);

 private:
  friend class AutomationClass<AreaObject>;
  friend class ObjectPool<AreaObject>;

  enum : DISPID { kValue = 1 };
  static constexpr Member kMembers[] = {
      {OLESTR("Value"), kValue, DISPATCH_PROPERTYGET, 0},
  };

  AreaObject();
  HRESULT Call(DISPID member, CallKind kind, Arguments arguments, VARIANT* result);
  HRESULT GetValues(VARIANT* result) const;
  void Recycle() override;

  Worksheet* sheet_ = nullptr;
  CellPosition first_;
  CellPosition last_;
};

}  // namespace platform::spreadsheet
