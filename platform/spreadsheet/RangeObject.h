// Range: one cell of a sheet.
// Members: Value (get, put), Font (get), HorizontalAlignment (get, put), Select (method).
#pragma once

#include "platform/spreadsheet/AutomationObject.h"

namespace platform::spreadsheet {

class RangeObject final : public AutomationObject {
 public:
  // The range of one cell into result: E_INVALIDARG for a reference that is not
  // one cell of the sheet, DISP_E_MEMBERNOTFOUND on a sheet without cells.
  static HRESULT Get(SpreadsheetApplication* application, Worksheet& sheet, std::u16string_view reference,
                     VARIANT* result);
  static HRESULT Get(SpreadsheetApplication* application, Worksheet& sheet, LONG row, LONG column, VARIANT* result);

 private:
  friend class ObjectPool<RangeObject>;
  RangeObject();
  static HRESULT Make(SpreadsheetApplication* application, Worksheet& sheet, CellPosition position, VARIANT* result);
  HRESULT Call(DISPID member, CallKind kind, const Arguments& arguments, VARIANT* result) override;
  HRESULT GetValue(VARIANT* result) const;
  HRESULT PutValue(const VARIANTARG& value);  // counted in the application's Activity
  HRESULT PutValueOfKind(const VARIANTARG& value);
  void Recycle() override;

  Worksheet* sheet_ = nullptr;
  CellPosition position_;
};

}  // namespace platform::spreadsheet
