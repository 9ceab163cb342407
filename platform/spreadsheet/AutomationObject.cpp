#include "platform/spreadsheet/AutomationObject.h"

namespace platform::spreadsheet {

void AutomationObject::Attach(SpreadsheetApplication* application) {
  application->AddRef();
  application_ = application;
  Revive();
}

void AutomationObject::Detach() {
  SpreadsheetApplication* application = application_;
  application_ = nullptr;
  application->Release();
}

HRESULT AutomationObject::GetTypeInfoCount(UINT* pctinfo) {
  if (application_->Ended()) return RPC_E_DISCONNECTED;
  return DispatchObject::GetTypeInfoCount(pctinfo);
}

HRESULT AutomationObject::GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) {
  if (application_->Ended()) return RPC_E_DISCONNECTED;
  return DispatchObject::GetTypeInfo(iTInfo, lcid, ppTInfo);
}

HRESULT ReturnText(VARIANT* result, std::basic_string_view<OLECHAR> text) {
  if (!result) return S_OK;
  BSTR value = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  if (!value) return E_OUTOFMEMORY;
  result->vt = VT_BSTR;
  result->bstrVal = value;
  return S_OK;
}

namespace {

HRESULT Converted(const VARIANTARG& argument, VARTYPE type, VARIANT& converted) {
  VariantInit(&converted);
  if (argument.vt == VT_DISPATCH || argument.vt == VT_UNKNOWN || argument.vt == VT_EMPTY || argument.vt == VT_NULL ||
      argument.vt == VT_ERROR)
    return DISP_E_TYPEMISMATCH;
  HRESULT result = VariantChangeType(&converted, &argument, 0, type);
  return result == DISP_E_OVERFLOW ? result : FAILED(result) ? DISP_E_TYPEMISMATCH : S_OK;
}

}  // namespace

HRESULT ConvertedLongOf(const VARIANTARG& argument, LONG& value) {
  VARIANT converted;
  HRESULT result = Converted(argument, VT_I4, converted);
  if (SUCCEEDED(result)) value = converted.lVal;
  return result;
}

HRESULT DoubleOf(const VARIANTARG& argument, double& value) {
  VARIANT converted;
  HRESULT result = Converted(argument, VT_R8, converted);
  if (SUCCEEDED(result)) value = converted.dblVal;
  return result;
}

HRESULT BoolOf(const VARIANTARG& argument, bool& value) {
  VARIANT converted;
  HRESULT result = Converted(argument, VT_BOOL, converted);
  if (SUCCEEDED(result)) value = converted.boolVal != VARIANT_FALSE;
  return result;
}

HRESULT ConvertedTextOf(const VARIANTARG& argument, std::basic_string<OLECHAR>& owned,
                        std::basic_string_view<OLECHAR>& text) {
  VARIANT converted;
  HRESULT result = Converted(argument, VT_BSTR, converted);
  if (FAILED(result)) return result;
  owned.assign(converted.bstrVal ? converted.bstrVal : OLESTR(""), SysStringLen(converted.bstrVal));
  VariantClear(&converted);
  text = owned;
  return S_OK;
}

}  // namespace platform::spreadsheet
