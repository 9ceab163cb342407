// Font: the font of one cell. Members (get and put): Name, Size (points),
// Color (the BGR integer: 255 red, 65280 green), Bold, Italic. As in the
// application, Size and Color read back as doubles, Bold and Italic as truth values.
#pragma once

#include "platform/spreadsheet/AutomationClass.h"

namespace platform::spreadsheet {

class FontObject final : public AutomationClass<FontObject> {
 public:
  static FontObject* Create(SpreadsheetApplication* application, Worksheet& sheet, CellPosition position);

 private:
  friend class AutomationClass<FontObject>;
  friend class ObjectPool<FontObject>;

  enum : DISPID { kName = 1, kSize, kColor, kBold, kItalic };
  static constexpr WORD kGetPut = DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT;
  static constexpr Member kMembers[] = {
      {OLESTR("Name"), kName, kGetPut, 0},     {OLESTR("Size"), kSize, kGetPut, 0},
      {OLESTR("Color"), kColor, kGetPut, 0},   {OLESTR("Bold"), kBold, kGetPut, 0},
      {OLESTR("Italic"), kItalic, kGetPut, 0},
  };

  FontObject();
  HRESULT Call(DISPID member, CallKind kind, Arguments arguments, VARIANT* result);
  HRESULT Put(DISPID member, const VARIANTARG& value);
  void Recycle() override;

  Worksheet* sheet_ = nullptr;
  CellPosition position_;
};

}  // namespace platform::spreadsheet
