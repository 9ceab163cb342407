// AutomationClass<Derived>: IDispatch's GetIDsOfNames and Invoke for one of the
// application's object classes, compiled against the class's own members.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <new>
#include <span>
#include <stdexcept>
#include <utility>

#include "platform/spreadsheet/AutomationObject.h"

namespace platform::spreadsheet {
namespace automation {

inline bool IsNullIid(REFIID riid) {
  static_assert(sizeof(IID) == 16);
  std::uint64_t halves[2];
  std::memcpy(halves, &riid, sizeof halves);
  return (halves[0] | halves[1]) == 0;
}

// Whether name is the member's own spelling: unit J is read only after units
// 0 to J-1 matched, so never past the name's NUL.
template <const auto& Members, std::size_t M, std::size_t... J>
bool SpelledAs(const OLECHAR* name, std::index_sequence<J...>) {
  return ((name[J] == Members[M].name[J]) && ...) && name[sizeof...(J)] == 0;
}

// Whether name is the member's in any letter case, read as SpelledAs reads it.
// Member names are ASCII letters, so two units match when they differ at most
// in the case bit; a unit that is not a letter (the NUL included) can never
// match one.
template <const auto& Members, std::size_t M, std::size_t... J>
bool NameIs(const OLECHAR* name, std::index_sequence<J...>) {
  return ((((name[J] ^ Members[M].name[J]) & ~0x20) == 0) && ...) && name[sizeof...(J)] == 0;
}

// The member named, in any letter case. The table's own spelling, which
// callers almost always use, is tried first: it needs no folding, and as no
// two members differ only in case (IsMemberTable), it names the same member
// the folded search would find (bench/sheet/CellChainBench.cpp).
template <const auto& Members, std::size_t... M>
DISPID Find(const OLECHAR* name, std::index_sequence<M...>) {
  DISPID found = DISPID_UNKNOWN;
  ((SpelledAs<Members, M>(name, std::make_index_sequence<Members[M].name.size()>()) && (found = Members[M].id, true)) ||
   ...) ||
      ((NameIs<Members, M>(name, std::make_index_sequence<Members[M].name.size()>()) &&
        (found = Members[M].id, true)) ||
       ...);
  return found;
}

}  // namespace automation

// The base of each object class. Derived lists its members in
// `static constexpr Member kMembers[]` and answers them in its
// Call(DISPID, CallKind, Arguments, VARIANT*), which writes a result only
// on success. Both are known where the class is compiled: the names are
// compared unit by unit against the table's own letters, and Call is compiled
// into Invoke rather than reached through a second virtual call, as the read
// chain of four lookups and calls needs (bench/sheet/CellChainBench.cpp).
template <class Derived>
class AutomationClass : public AutomationObject {
 public:
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid,
                                          DISPID* rgDispId) final;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                                   VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) final;

 private:
  // The checks every lookup makes before the names are compared: S_OK, or
  // the failure to answer. Inlined into each class's lookup and Invoke.
  [[gnu::always_inline]] inline HRESULT CheckLookup(REFIID riid, LPOLESTR* rgszNames, UINT cNames,
                                                    DISPID* rgDispId) const;
  // The checks every call makes before its member runs, in Invoke's order:
  // S_OK with the call's member, kind and arguments, or the failure to answer.
  [[gnu::always_inline]] inline HRESULT CheckCall(DISPID dispIdMember, REFIID riid, WORD wFlags,
                                                  const DISPPARAMS* pDispParams, const Member*& member, CallKind& kind,
                                                  Arguments& arguments);
};

template <class Derived>
HRESULT AutomationClass<Derived>::GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID, DISPID* rgDispId) {
  static_assert(IsMemberTable(Derived::kMembers));
  const HRESULT checked = CheckLookup(riid, rgszNames, cNames, rgDispId);
  if (checked != S_OK) return checked;
  const OLECHAR* name = rgszNames[0];
  const DISPID found =
      name ? automation::Find<Derived::kMembers>(name, std::make_index_sequence<std::size(Derived::kMembers)>())
           : DISPID_UNKNOWN;
  rgDispId[0] = found;
  if (cNames > 1) {
    // No member here takes named arguments.
    for (UINT i = 1; i < cNames; ++i) rgDispId[i] = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
  }
  return found == DISPID_UNKNOWN ? DISP_E_UNKNOWNNAME : S_OK;
}

template <class Derived>
HRESULT AutomationClass<Derived>::Invoke(DISPID dispIdMember, REFIID riid, LCID, WORD wFlags, DISPPARAMS* pDispParams,
                                         VARIANT* pVarResult, EXCEPINFO*, UINT*) {
  const Member* member;
  CallKind kind;
  Arguments arguments;
  const HRESULT checked = CheckCall(dispIdMember, riid, wFlags, pDispParams, member, kind, arguments);
  if (checked != S_OK) return checked;
  // No exception crosses the Automation boundary: a member that runs out of
  // memory fails with E_OUTOFMEMORY, as the application's calls do.
  try {
    return static_cast<Derived*>(this)->Call(member->id, kind, arguments, pVarResult);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (const std::length_error&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

template <class Derived>
HRESULT AutomationClass<Derived>::CheckLookup(REFIID riid, LPOLESTR* rgszNames, UINT cNames, DISPID* rgDispId) const {
  if (application_->Ended()) return RPC_E_DISCONNECTED;
  if (!automation::IsNullIid(riid)) return DISP_E_UNKNOWNINTERFACE;
  if (cNames == 0) return E_INVALIDARG;
  if (!rgszNames) return E_INVALIDARG;
  if (!rgDispId) return E_INVALIDARG;
  return S_OK;
}

template <class Derived>
HRESULT AutomationClass<Derived>::CheckCall(DISPID dispIdMember, REFIID riid, WORD wFlags,
                                            const DISPPARAMS* pDispParams, const Member*& member, CallKind& kind,
                                            Arguments& arguments) {
  constexpr std::span<const Member> members = Derived::kMembers;
  if (application_->Ended()) return RPC_E_DISCONNECTED;
  application_->CountCall();
  if (!automation::IsNullIid(riid)) return DISP_E_UNKNOWNINTERFACE;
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
  arguments = {params.rgvarg, params.cArgs};
  if (kind == CallKind::Put) {
    if (params.cNamedArgs != 1 || !params.rgdispidNamedArgs || params.rgdispidNamedArgs[0] != DISPID_PROPERTYPUT)
      return DISP_E_PARAMNOTFOUND;
    if (params.cArgs == 0) return DISP_E_BADPARAMCOUNT;
    arguments = {params.rgvarg + 1, params.cArgs - 1};
  } else if (params.cNamedArgs != 0) {
    return DISP_E_NONAMEDARGS;
  }
  if (arguments.count != member->parameters) return DISP_E_BADPARAMCOUNT;
  return S_OK;
}

}  // namespace platform::spreadsheet
