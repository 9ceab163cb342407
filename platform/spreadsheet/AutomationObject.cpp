#include "platform/spreadsheet/AutomationObject.h"

#include <cstdint>
#include <cstring>

namespace platform::spreadsheet {
namespace {

bool IsNullIid(REFIID riid) {
  static_assert(sizeof(IID) == 16);
  std::uint64_t halves[2];
  std::memcpy(halves, &riid, sizeof halves);
  return (halves[0] | halves[1]) == 0;
}

}  // namespace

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

HRESULT AutomationObject::CheckLookup(REFIID riid, LPOLESTR* rgszNames, UINT cNames, DISPID* rgDispId) const {
  if (application_->Ended()) return RPC_E_DISCONNECTED;
  if (!IsNullIid(riid)) return DISP_E_UNKNOWNINTERFACE;
  if (cNames == 0 || !rgszNames || !rgDispId) return E_INVALIDARG;
  return S_OK;
}

HRESULT AutomationObject::CheckCall(std::span<const Member> members, DISPID dispIdMember, REFIID riid, WORD wFlags,
                                    const DISPPARAMS* pDispParams, const Member*& member, CallKind& kind,
                                    Arguments& arguments) {
  if (application_->Ended()) return RPC_E_DISCONNECTED;
  application_->CountCall();
  if (!IsNullIid(riid)) return DISP_E_UNKNOWNINTERFACE;
  if (!pDispParams) return E_INVALIDARG;
  const std::size_t index = static_cast<std::size_t>(dispIdMember) - 1;
  // Each member's DISPID is its place in the table (IsMemberTable).
  if (index >= members.size()) return DISP_E_MEMBERNOTFOUND;
  member = &members[index];

  if (wFlags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
    if (!(wFlags & DISPATCH_PROPERTYPUT) || !(member->kinds & DISPATCH_PROPERTYPUT)) return DISP_E_MEMBERNOTFOUND;
    kind = CallKind::Put;
  } else if ((wFlags & DISPATCH_PROPERTYGET) && (member->kinds & DISPATCH_PROPERTYGET)) {
    kind = CallKind::Get;
  } else if ((wFlags & DISPATCH_METHOD) && (member->kinds & DISPATCH_METHOD)) {
    kind = CallKind::Method;
  } else {
    return DISP_E_MEMBERNOTFOUND;
  }

  const DISPPARAMS& params = *pDispParams;
  if (params.cArgs > 0 && !params.rgvarg) return E_INVALIDARG;
  arguments = {params.rgvarg, params.cArgs, nullptr};
  if (kind == CallKind::Put) {
    if (params.cNamedArgs != 1 || !params.rgdispidNamedArgs || params.rgdispidNamedArgs[0] != DISPID_PROPERTYPUT)
      return DISP_E_PARAMNOTFOUND;
    if (params.cArgs == 0) return DISP_E_BADPARAMCOUNT;
    arguments = {params.rgvarg + 1, params.cArgs - 1, params.rgvarg};
  } else if (params.cNamedArgs != 0) {
    return DISP_E_NONAMEDARGS;
  }
  if (arguments.count != member->parameters) return DISP_E_BADPARAMCOUNT;
  return S_OK;
}

HRESULT ReturnText(VARIANT* result, std::u16string_view text) {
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

HRESULT ConvertedTextOf(const VARIANTARG& argument, std::u16string& owned, std::u16string_view& text) {
  VARIANT converted;
  HRESULT result = Converted(argument, VT_BSTR, converted);
  if (FAILED(result)) return result;
  owned.assign(converted.bstrVal ? converted.bstrVal : u"", SysStringLen(converted.bstrVal));
  VariantClear(&converted);
  text = owned;
  return S_OK;
}

}  // namespace platform::spreadsheet
