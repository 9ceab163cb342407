#include "platform/spreadsheet/WorksheetObject.h"

#include "platform/spreadsheet/AreaObject.h"
#include "platform/spreadsheet/RangeObject.h"

namespace platform::spreadsheet {

WorksheetObject::WorksheetObject() = default;

WorksheetObject* WorksheetObject::Create(SpreadsheetApplication* application, Worksheet& sheet) {
  WorksheetObject* object = ObjectPool<WorksheetObject>::Take();
  object->Attach(application);
  object->sheet_ = &sheet;
  return object;
}

void WorksheetObject::Recycle() {
  sheet_ = nullptr;
  Detach();
  ObjectPool<WorksheetObject>::Give(this);
}

HRESULT WorksheetObject::CallQuickly(DISPID member, CallKind kind, Arguments arguments, VARIANT* result) noexcept {
  if (member != kRange) return CallGuarded(member, kind, arguments, result);
  // With a range object at hand, Make allocates nothing and cannot throw.
  CellPosition position;
  if (arguments[0].vt == VT_BSTR && ObjectPool<RangeObject>::HasKept() &&
      ParseUsualCellReference(TextOfBstr(arguments[0].bstrVal), position))
    return RangeObject::Make(application_, *sheet_, position, result);
  // Range is a get.
  return CallGuarded(kRange, CallKind::Get, arguments, result);
}

HRESULT WorksheetObject::Call(DISPID member, CallKind, Arguments arguments, VARIANT* result) {
  if (member == kRange) {
    const VARIANTARG& reference = arguments[0];
    if (reference.vt != VT_BSTR) return ConvertedRange(reference, result);
    return RangeOf(TextOfBstr(reference.bstrVal), result);
  }
  if (member == kName) return ReturnText(result, sheet_->Name());
  return Cells(arguments, result);
}

HRESULT WorksheetObject::ConvertedRange(const VARIANTARG& reference, VARIANT* result) {
  std::basic_string<OLECHAR> owned;
  std::basic_string_view<OLECHAR> text;
  HRESULT converted = TextOf(reference, owned, text);
  if (FAILED(converted)) return converted;
  return RangeOf(text, result);
}

HRESULT WorksheetObject::RangeOf(std::basic_string_view<OLECHAR> reference, VARIANT* result) {
  CellPosition first, last;
  if (!ParseAreaReference(reference, first, last)) return RangeObject::Get(application_, *sheet_, reference, result);
  // "A2:A2" is one cell, as in the application.
  if (first.row == last.row && first.column == last.column)
    return RangeObject::Get(application_, *sheet_, static_cast<LONG>(first.row), static_cast<LONG>(first.column),
                            result);
  return AreaObject::Get(application_, *sheet_, first, last, result);
}

HRESULT WorksheetObject::Cells(Arguments arguments, VARIANT* result) {
  LONG row, column;
  HRESULT converted = LongOf(arguments[0], row);
  if (SUCCEEDED(converted)) converted = LongOf(arguments[1], column);
  if (FAILED(converted)) return converted;
  return RangeObject::Get(application_, *sheet_, row, column, result);
}

}  // namespace platform::spreadsheet
