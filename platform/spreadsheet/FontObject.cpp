/*
 * Gets and puts the font properties of a single cell by member number. The object keeps only a
 * sheet and a position, no font of its own, so each call looks up the style the cell has at that
 * moment. A put copies that style's font, changes one field, and gives the cell the style that
 * WithFont returns for the result. Objects come from a pool in Create and go back to it in
 * Recycle.
 */
#include "platform/spreadsheet/FontObject.h"

namespace platform::spreadsheet {
namespace {

// The application's font sizes, in points.
constexpr double kSmallestSize = 1, kLargestSize = 409;

}  // namespace

FontObject::FontObject() = default;

FontObject* FontObject::Create(SpreadsheetApplication* application, Worksheet& sheet, CellPosition position) {
  FontObject* object = ObjectPool<FontObject>::Take();
  object->Attach(application);
  object->sheet_ = &sheet;
  object->position_ = position;
  return object;
}

void FontObject::Recycle() {
  // The sheet is only pointed to, not owned. Giving the object back comes last, because the pool
  // may then hand it out again.
  sheet_ = nullptr;
  Detach();
  ObjectPool<FontObject>::Give(this);
}

HRESULT FontObject::Call(DISPID member, CallKind kind, Arguments arguments, VARIANT* result) {
  if (kind == CallKind::Put) return Put(member, arguments.Value());
  const CellFont& font = sheet_->Styles().Get(sheet_->StyleOf(position_)).font;
  switch (member) {
    case kName:
      return ReturnText(result, font.name);
    case kSize:
      ReturnDouble(result, font.size);
      return S_OK;
    case kColor:
      ReturnDouble(result, font.color);
      return S_OK;
    case kBold:
      ReturnBool(result, font.bold);
      return S_OK;
    case kItalic:
      ReturnBool(result, font.italic);
      return S_OK;
  }
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT FontObject::Put(DISPID member, const VARIANTARG& value) {
  StyleTable& styles = sheet_->Styles();
  std::uint32_t style = sheet_->StyleOf(position_);
  // A copy, so a conversion that fails midway changes neither the style table nor the cell.
  CellFont font = styles.Get(style).font;
  HRESULT converted = S_OK;
  switch (member) {
    case kName: {
      std::basic_string<OLECHAR> owned;
      std::basic_string_view<OLECHAR> name;
      converted = TextOf(value, owned, name);
      if (SUCCEEDED(converted) && name.empty()) converted = E_INVALIDARG;
      if (SUCCEEDED(converted)) font.name.assign(name);
      break;
    }
    case kSize:
      converted = DoubleOf(value, font.size);
      // Written as a negated range so that NaN, which fails every comparison, is refused as well;
      // 409 passes and 409.5 does not.
      if (SUCCEEDED(converted) && !(font.size >= kSmallestSize && font.size <= kLargestSize)) converted = E_INVALIDARG;
      break;
    case kColor: {
      LONG color;
      converted = LongOf(value, color);
      // Checked while still signed: the cast below would turn -1 into a huge colour.
      if (SUCCEEDED(converted) && (color < 0 || color > 0xFFFFFF)) converted = E_INVALIDARG;
      if (SUCCEEDED(converted)) font.color = static_cast<std::uint32_t>(color);
      break;
    }
    case kBold:
      converted = BoolOf(value, font.bold);
      break;
    case kItalic:
      converted = BoolOf(value, font.italic);
      break;
  }
  if (FAILED(converted)) return converted;
  sheet_->SetStyle(position_, styles.WithFont(style, font));
  return S_OK;
}

}  // namespace platform::spreadsheet
