#include "platform/spreadsheet/SheetsObject.h"

#include "platform/spreadsheet/WorksheetObject.h"

namespace platform::spreadsheet {
namespace {

// Sheet names compare as the application compares them, without regard to case.
bool SameName(std::basic_string_view<OLECHAR> a, std::basic_string_view<OLECHAR> b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    OLECHAR x = a[i] >= 'a' && a[i] <= 'z' ? a[i] - 32 : a[i];
    OLECHAR y = b[i] >= 'a' && b[i] <= 'z' ? b[i] - 32 : b[i];
    if (x != y) return false;
  }
  return true;
}

}  // namespace

SheetsObject::SheetsObject() = default;

SheetsObject* SheetsObject::Create(SpreadsheetApplication* application, Workbook& workbook) {
  SheetsObject* object = ObjectPool<SheetsObject>::Take();
  object->Attach(application);
  object->workbook_ = &workbook;
  return object;
}

void SheetsObject::Recycle() {
  for (WorksheetObject* sheet : sheets_)
    if (sheet) sheet->Release();
  sheets_.clear();
  workbook_ = nullptr;
  Detach();
  ObjectPool<SheetsObject>::Give(this);
}

HRESULT SheetsObject::CallQuickly(DISPID member, CallKind kind, Arguments arguments, VARIANT* result) noexcept {
  // Item(number) of a sheet whose object is kept, as every read chain asks
  // for; a kept object's index is always one of the workbook's.
  if (member == kItem && arguments[0].vt == VT_I4 && result) {
    const std::size_t at = static_cast<std::size_t>(static_cast<ULONG>(arguments[0].lVal)) - 1;
    if (at < sheets_.size() && sheets_[at]) {
      sheets_[at]->AddRef();
      ReturnObject(result, sheets_[at]);
      return S_OK;
    }
  }
  return CallGuarded(member, kind, arguments, result);
}

HRESULT SheetsObject::Call(DISPID member, CallKind, Arguments arguments, VARIANT* result) {
  const std::size_t count = workbook_->SheetCount();
  if (member == kCount) {
    ReturnLong(result, static_cast<LONG>(count));
    return S_OK;
  }
  const VARIANTARG& index = arguments[0];
  std::size_t found = count;
  if (index.vt == VT_BSTR) {
    found = FindByName(index);
  } else {
    LONG number;
    HRESULT converted = LongOf(index, number);
    if (FAILED(converted)) return converted;
    if (number >= 1 && static_cast<std::size_t>(number) <= count) found = static_cast<std::size_t>(number) - 1;
  }
  if (found == count) return DISP_E_BADINDEX;
  if (!result) return S_OK;
  // Kept rather than made for each call, as the workbook keeps this collection:
  // every read chain asks for the first sheet (see WorkbookObject::Call).
  WorksheetObject* sheet = found < sheets_.size() ? sheets_[found] : nullptr;
  if (!sheet) return FirstSheet(found, result);
  sheet->AddRef();
  ReturnObject(result, sheet);
  return S_OK;
}

std::size_t SheetsObject::FindByName(const VARIANTARG& name) const {
  const std::size_t count = workbook_->SheetCount();
  const std::basic_string_view<OLECHAR> wanted = TextOfBstr(name.bstrVal);
  std::size_t found = count;
  for (std::size_t i = 0; i < count; ++i)
    if (SameName(workbook_->Sheet(i).Name(), wanted)) found = i;
  return found;
}

HRESULT SheetsObject::FirstSheet(std::size_t index, VARIANT* result) {
  if (sheets_.size() < workbook_->SheetCount()) sheets_.resize(workbook_->SheetCount(), nullptr);
  WorksheetObject* sheet = WorksheetObject::Create(application_, workbook_->Sheet(index));
  sheets_[index] = sheet;
  sheet->AddRef();
  ReturnObject(result, sheet);
  return S_OK;
}

}  // namespace platform::spreadsheet
