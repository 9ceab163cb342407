// Font: the font of one cell. Members (get and put): Name, Size (points),
// Color (the BGR integer: 255 red, 65280 green), Bold, Italic. As in the
// application, Size and Color read back as doubles, Bold and Italic as truth values.
#pragma once

#include "platform/spreadsheet/AutomationObject.h"

namespace platform::spreadsheet {

class FontObject final : public AutomationObject {
 public:
  static FontObject* Create(SpreadsheetApplication* application, Worksheet& sheet, CellPosition position);

 private:
  friend class ObjectPool<FontObject>;
  FontObject();
  HRESULT Call(DISPID member, CallKind kind, const Arguments& arguments, VARIANT* result) override;
  HRESULT Put(DISPID member, const VARIANTARG& value);
  void Recycle() override;

  Worksheet* sheet_ = nullptr;
  CellPosition position_;
};

}  // namespace platform::spreadsheet
