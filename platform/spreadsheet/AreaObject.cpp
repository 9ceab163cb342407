#include "platform/spreadsheet/AreaObject.h"

#include "platform/com/SafeArray.h"
#include "platform/spreadsheet/RangeObject.h"

namespace platform::spreadsheet {
namespace {

constexpr std::uint64_t kMostCells = std::uint64_t{1} << 24;

}  // namespace

AreaObject::AreaObject() = default;

HRESULT AreaObject::Get(SpreadsheetApplication* application, Worksheet& sheet, CellPosition first, CellPosition last,
                        VARIANT* result) {
  if (!sheet.HoldsCells()) return DISP_E_MEMBERNOTFOUND;
  if (!result) return S_OK;
  AreaObject* object = ObjectPool<AreaObject>::Take();
  object->Attach(application);
  object->sheet_ = &sheet;
  object->first_ = first;
  object->last_ = last;
  ReturnObject(result, object);
  return S_OK;
}

void AreaObject::Recycle() {
  sheet_ = nullptr;
  Detach();
  ObjectPool<AreaObject>::Give(this);
}

HRESULT AreaObject::Call(DISPID member, CallKind, Arguments, VARIANT* result) {
  if (member == kValue) return GetValues(result);
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT AreaObject::GetValues(VARIANT* result) const {
  if (!result) return S_OK;
  const std::uint32_t rows = last_.row - first_.row + 1;
  const std::uint32_t columns = last_.column - first_.column + 1;
  if (std::uint64_t{rows} * columns > kMostCells) return E_OUTOFMEMORY;
  application_->NoteValueRead();
  SAFEARRAYBOUND bounds[2] = {{rows, 1}, {columns, 1}};
  SAFEARRAY* values = SafeArrayCreate(VT_VARIANT, 2, bounds);
  if (!values) return E_OUTOFMEMORY;
  void* data = nullptr;
  HRESULT filled = SafeArrayAccessData(values, &data);
  if (SUCCEEDED(filled)) {
    // The first index, the row, runs fastest.
    VARIANT* element = static_cast<VARIANT*>(data);
    for (std::uint32_t column = first_.column; SUCCEEDED(filled) && column <= last_.column; ++column)
      for (std::uint32_t row = first_.row; SUCCEEDED(filled) && row <= last_.row; ++row)
        filled = RangeObject::ValueOf(sheet_->Find({row, column}), element++);
    SafeArrayUnaccessData(values);
  }
  if (FAILED(filled)) {
    SafeArrayDestroy(values);
    return filled;
  }
  result->vt = static_cast<VARTYPE>(VT_ARRAY | VT_VARIANT);
  result->parray = values;
  return S_OK;
}

}  // namespace platform::spreadsheet
