#include "platform/spreadsheet/AutomationObject.h"

#include <cstring>
#include <new>
#include <stdexcept>

namespace platform::spreadsheet {
namespace {

// Member names are ASCII letters, so two units match when they differ at most
// in the case bit; a unit of the name that is not a letter (its NUL included)
// can never match one. Two units a step halve the loop's own work; the second
// is read only after the first matched a letter, so never past the name's NUL.
bool NameIs(const OLECHAR* name, std::u16string_view letters) {
  const char16_t* letter = letters.data();
  const std::size_t count = letters.size();
  std::size_t i = 0;
  for (; i + 2 <= count; i += 2) {
    if (((name[i] ^ letter[i]) & ~0x20) != 0) return false;
    if (((name[i + 1] ^ letter[i + 1]) & ~0x20) != 0) return false;
  }
  if (i < count && ((name[i] ^ letter[i]) & ~0x20) != 0) return false;
  return name[count] == 0;
}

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

HRESULT AutomationObject::GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID, DISPID* rgDispId) {
  if (application_->Ended()) return RPC_E_DISCONNECTED;
  if (!IsNullIid(riid)) return DISP_E_UNKNOWNINTERFACE;
  if (cNames == 0 || !rgszNames || !rgDispId) return E_INVALIDARG;
  DISPID found = DISPID_UNKNOWN;
  if (const OLECHAR* name = rgszNames[0]) {
    for (const Member& member : members_) {
      if (NameIs(name, member.name)) {
        found = member.id;
        break;
      }
    }
  }
  rgDispId[0] = found;
  if (cNames > 1) {
    // No member here takes named arguments.
    for (UINT i = 1; i < cNames; ++i) rgDispId[i] = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
  }
  return found == DISPID_UNKNOWN ? DISP_E_UNKNOWNNAME : S_OK;
}

HRESULT AutomationObject::Invoke(DISPID dispIdMember, REFIID riid, LCID, WORD wFlags, DISPPARAMS* pDispParams,
                                 VARIANT* pVarResult, EXCEPINFO*, UINT*) {
  if (application_->Ended()) return RPC_E_DISCONNECTED;
  application_->CountCall();
  if (!IsNullIid(riid)) return DISP_E_UNKNOWNINTERFACE;
  if (!pDispParams) return E_INVALIDARG;
  std::size_t index = static_cast<std::size_t>(dispIdMember) - 1;
  if (index >= members_.size() || members_[index].id != dispIdMember) return DISP_E_MEMBERNOTFOUND;
  const Member* member = &members_[index];

  CallKind kind;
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
  Arguments arguments{params.rgvarg, params.cArgs, nullptr};
  if (kind == CallKind::Put) {
    if (params.cNamedArgs != 1 || !params.rgdispidNamedArgs || params.rgdispidNamedArgs[0] != DISPID_PROPERTYPUT)
      return DISP_E_PARAMNOTFOUND;
    if (params.cArgs == 0) return DISP_E_BADPARAMCOUNT;
    arguments = {params.rgvarg + 1, params.cArgs - 1, params.rgvarg};
  } else if (params.cNamedArgs != 0) {
    return DISP_E_NONAMEDARGS;
  }
  if (arguments.count != member->parameters) return DISP_E_BADPARAMCOUNT;
  // No exception crosses the Automation boundary: a member that runs out of
  // memory fails with E_OUTOFMEMORY, as the application's calls do.
  try {
    return Call(member->id, kind, arguments, pVarResult);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (const std::length_error&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_UNEXPECTED;
  }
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
