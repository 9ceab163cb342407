#include "platform/spreadsheet/RangeObject.h"

#include "platform/spreadsheet/FontObject.h"

namespace platform::spreadsheet {
namespace {

// The application's error values (CVErr) as VT_ERROR codes.
SCODE ErrorCode(std::basic_string_view<OLECHAR> name) {
  static const struct {
    const OLECHAR* name;
    LONG number;
  } kErrors[] = {{OLESTR("#NULL!"), 2000}, {OLESTR("#DIV/0!"), 2007}, {OLESTR("#VALUE!"), 2015},
                 {OLESTR("#REF!"), 2023},  {OLESTR("#NAME?"), 2029},  {OLESTR("#NUM!"), 2036},
                 {OLESTR("#N/A"), 2042}};
  LONG number = 2042;
  for (const auto& error : kErrors)
    if (name == error.name) number = error.number;
  return static_cast<SCODE>(0x800A0000u | static_cast<DWORD>(number));
}

// Selecting needs the sheet shown, as in the application: the active sheet of the active workbook.
constexpr HRESULT kSheetNotActive = DISP_E_EXCEPTION;

}  // namespace

RangeObject::RangeObject() = default;

HRESULT RangeObject::Get(SpreadsheetApplication* application, Worksheet& sheet,
                         std::basic_string_view<OLECHAR> reference, VARIANT* result) {
  CellPosition position;
  if (!ParseCellReference(reference, position)) return E_INVALIDARG;
  return Make(application, sheet, position, result);
}

HRESULT RangeObject::Get(SpreadsheetApplication* application, Worksheet& sheet, LONG row, LONG column,
                         VARIANT* result) {
  if (row < 1 || static_cast<std::uint32_t>(row) > kMaxRows || column < 1 ||
      static_cast<std::uint32_t>(column) > kMaxColumns)
    return E_INVALIDARG;
  return Make(application, sheet, {static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(column)}, result);
}

HRESULT RangeObject::Make(SpreadsheetApplication* application, Worksheet& sheet, CellPosition position,
                          VARIANT* result) {
  if (!sheet.HoldsCells()) return DISP_E_MEMBERNOTFOUND;
  if (!result) return S_OK;
  RangeObject* object = ObjectPool<RangeObject>::Take();
  object->Attach(application);
  object->sheet_ = &sheet;
  object->position_ = position;
  ReturnObject(result, object);
  return S_OK;
}

void RangeObject::Recycle() {
  sheet_ = nullptr;
  Detach();
  ObjectPool<RangeObject>::Give(this);
}

HRESULT RangeObject::CallQuickly(DISPID member, CallKind kind, Arguments arguments, VARIANT* result) noexcept {
  if (member == kValue && kind == CallKind::Get) return GetValue(result);
  return CallGuarded(member, kind, arguments, result);
}

HRESULT RangeObject::Call(DISPID member, CallKind kind, Arguments arguments, VARIANT* result) {
  switch (member) {
    case kValue:
      return PutValue(arguments.Value());
    case kFont:
      if (result) ReturnObject(result, FontObject::Create(application_, *sheet_, position_));
      return S_OK;
    case kHorizontalAlignment: {
      StyleTable& styles = sheet_->Styles();
      if (kind == CallKind::Get) {
        ReturnLong(result, styles.Get(sheet_->StyleOf(position_)).horizontal);
        return S_OK;
      }
      LONG alignment;
      HRESULT converted = LongOf(arguments.Value(), alignment);
      if (FAILED(converted)) return converted;
      if (!HorizontalAlignmentName(alignment)) return E_INVALIDARG;
      sheet_->SetStyle(position_, styles.WithHorizontal(sheet_->StyleOf(position_), alignment));
      return S_OK;
    }
    case kSelect:
      if (application_->ActiveSheet() != sheet_) return kSheetNotActive;
      sheet_->Select(position_);
      ReturnBool(result, true);
      return S_OK;
  }
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT RangeObject::ValueOf(const Cell* cell, VARIANT* result) noexcept {
  const CellKind kind = cell ? cell->kind : CellKind::Empty;
  if (kind == CellKind::Text) return ReturnText(result, cell->text);
  if (kind == CellKind::Number) {
    ReturnDouble(result, cell->number);
  } else if (kind == CellKind::Boolean) {
    ReturnBool(result, cell->number != 0);
  } else if (kind == CellKind::Error) {
    result->vt = VT_ERROR;
    result->scode = ErrorCode(cell->text);
  } else {
    result->vt = VT_EMPTY;
  }
  return S_OK;
}

HRESULT RangeObject::GetValue(VARIANT* result) const noexcept {
  if (!result) return S_OK;
  application_->NoteValueRead();
  return ValueOf(sheet_->Find(position_), result);
}

HRESULT RangeObject::PutValue(const VARIANTARG& value) {
  HRESULT result = PutValueOfKind(value);
  if (SUCCEEDED(result)) application_->NoteValueWritten(position_.row);
  return result;
}

HRESULT RangeObject::PutValueOfKind(const VARIANTARG& value) {
  switch (value.vt) {
    case VT_BSTR:
      // Kept as given: a text is never read as a formula, number or date.
      // An empty text empties the cell, as in the application.
      if (SysStringLen(value.bstrVal) == 0)
        sheet_->Clear(position_);
      else
        sheet_->SetText(position_, std::basic_string_view<OLECHAR>(value.bstrVal, SysStringLen(value.bstrVal)));
      return S_OK;
    case VT_I2:
    case VT_I4:
    case VT_R8: {
      double number;
      HRESULT converted = DoubleOf(value, number);
      if (SUCCEEDED(converted)) sheet_->SetNumber(position_, number);
      return converted;
    }
    case VT_BOOL:
      sheet_->SetBoolean(position_, value.boolVal != VARIANT_FALSE);
      return S_OK;
    case VT_EMPTY:
    case VT_NULL:
      sheet_->Clear(position_);
      return S_OK;
    default:
      return DISP_E_TYPEMISMATCH;
  }
}

}  // namespace platform::spreadsheet
