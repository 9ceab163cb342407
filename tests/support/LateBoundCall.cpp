/*
 * Calls an object's members by name: InvokeByName finds the id and invokes it, Get narrows that to
 * property gets that return an object, and CellRange chains three Gets down to a range.
 */
#include "tests/support/LateBoundCall.h"

#include "tests/support/Variants.h"

namespace kxtest {

HRESULT InvokeByName(WORD kind, VARIANT* result, IDispatch* object, const OLECHAR* member, UINT count,
                     VARIANT* arguments) {
  if (!object) return E_FAIL;
  LPOLESTR names[] = {const_cast<LPOLESTR>(member)};
  DISPID id = DISPID_UNKNOWN;
  HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
  if (FAILED(hr)) return hr;
  DISPID put = DISPID_PROPERTYPUT;
  DISPPARAMS params{arguments, nullptr, count, 0};
  if (kind & DISPATCH_PROPERTYPUT) {
    params.rgdispidNamedArgs = &put;
    params.cNamedArgs = 1;
  }
  return object->Invoke(id, IID_NULL, LOCALE_SYSTEM_DEFAULT, kind, &params, result, nullptr, nullptr);
}

IDispatch* Get(IDispatch* object, const OLECHAR* member, UINT count, VARIANT* arguments) {
  VARIANT result;
  VariantInit(&result);
  InvokeByName(DISPATCH_PROPERTYGET, &result, object, member, count, arguments);
  // The reference passes to the caller; a result of another type is cleared instead.
  if (result.vt == VT_DISPATCH) return result.pdispVal;
  VariantClear(&result);
  return nullptr;
}

CellRange::CellRange(IDispatch* book, const OLECHAR* address) {
  // Null carries through: InvokeByName refuses a null object, so the Gets that follow give null
  // too.
  sheets = Get(book, OLESTR("Sheets"));
  VARIANT first = Long(1);
  sheet = Get(sheets, OLESTR("Item"), 1, &first);
  VARIANT reference = Text(address);
  range = Get(sheet, OLESTR("Range"), 1, &reference);
  // InvokeByName leaves arguments to its caller, so the text is freed here.
  VariantClear(&reference);
}

CellRange::~CellRange() {
  for (IDispatch* object : {range, sheet, sheets})
    if (object) object->Release();
}

}  // namespace kxtest
