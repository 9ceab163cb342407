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
[[gnu::always_inline]] inline bool SpelledAs(const OLECHAR* name, std::index_sequence<J...>) {
  return ((name[J] == Members[M].name[J]) && ...) && name[sizeof...(J)] == 0;
}

// Whether name is the member's in any letter case, read as SpelledAs reads it.
// Member names are ASCII letters, so two units match when they differ at most
// in the case bit; a unit that is not a letter (the NUL included) can never
// match one.
template <const auto& Members, std::size_t M, std::size_t... J>
[[gnu::always_inline]] inline bool NameIs(const OLECHAR* name, std::index_sequence<J...>) {
  return ((((name[J] ^ Members[M].name[J]) & ~0x20) == 0) && ...) && name[sizeof...(J)] == 0;
}

// The member named, in any letter case. The table's own spelling, which
// callers almost always use, is tried first: as no two members differ only in
// case (IsMemberTable), it names the same member the folded search would find.
// Pays: see doc/performance.md (member lookup).
template <const auto& Members, std::size_t... M>
[[gnu::always_inline]] inline DISPID Find(const OLECHAR* name, std::index_sequence<M...>) {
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
// into the class's own code rather than reached through a second virtual call.
//
// A class may also answer its usual calls in a CallQuickly of the same form,
// noexcept, which makes no call that could throw and hands every other call
// to CallGuarded.
// Pays: see doc/performance.md (quick calls).
template <class Derived>
class AutomationClass : public AutomationObject {
 public:
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid,
                                          DISPID* rgDispId) final;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                                   VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) final;

 protected:
  // Derived's Call, with no exception crossing the Automation boundary: one
  // that runs out of memory fails with E_OUTOFMEMORY, as the application's
  // calls do. noipa here and on LookUpSeveral.
  // Pays: see doc/performance.md (guarded calls).
  [[gnu::noipa]] HRESULT CallGuarded(DISPID member, CallKind kind, Arguments arguments, VARIANT* result) noexcept;

 private:
  // The member of that name, in any letter case, or DISPID_UNKNOWN.
  [[gnu::always_inline]] static inline DISPID IdOf(const OLECHAR* name);
  // A lookup of no name or of several (a member and its named arguments).
  [[gnu::noipa]] HRESULT LookUpSeveral(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid, DISPID* rgDispId);
  // Invoke once the application has been found running and the call counted:
  // the checks of the call, then the member. Inlined into Invoke, with CheckCall.
  // Pays: see doc/performance.md (Invoke inlined).
  [[gnu::always_inline]] inline HRESULT Answer(DISPID dispIdMember, REFIID riid, WORD wFlags, DISPPARAMS* pDispParams,
                                               VARIANT* pVarResult);
  // Answer, after the view's look at the clock that CountCall asked for.
  // Pays: see doc/performance.md (frame check out of line).
  [[gnu::cold, gnu::noinline]] HRESULT AnswerAfterFrameCheck(DISPID dispIdMember, REFIID riid, WORD wFlags,
                                                             DISPPARAMS* pDispParams, VARIANT* pVarResult);
  // The checks of a call before its member runs, in Invoke's order: S_OK
  // with the call's member, kind and arguments, or the failure to answer.
  [[gnu::always_inline]] inline HRESULT CheckCall(DISPID dispIdMember, REFIID riid, WORD wFlags,
                                                  const DISPPARAMS* pDispParams, const Member*& member, CallKind& kind,
                                                  Arguments& arguments);
};

template <class Derived>
HRESULT AutomationClass<Derived>::GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid,
                                                DISPID* rgDispId) {
  static_assert(IsMemberTable(Derived::kMembers));
  if (application_->Ended()) return RPC_E_DISCONNECTED;
  if (!automation::IsNullIid(riid)) return DISP_E_UNKNOWNINTERFACE;
  if (!rgszNames || !rgDispId) return E_INVALIDARG;
  if (cNames != 1) return LookUpSeveral(riid, rgszNames, cNames, lcid, rgDispId);
  rgDispId[0] = IdOf(rgszNames[0]);
  return rgDispId[0] == DISPID_UNKNOWN ? DISP_E_UNKNOWNNAME : S_OK;
}

template <class Derived>
DISPID AutomationClass<Derived>::IdOf(const OLECHAR* name) {
  return name ? automation::Find<Derived::kMembers>(name, std::make_index_sequence<std::size(Derived::kMembers)>())
              : DISPID_UNKNOWN;
}

template <class Derived>
HRESULT AutomationClass<Derived>::LookUpSeveral(REFIID, LPOLESTR* rgszNames, UINT cNames, LCID, DISPID* rgDispId) {
  if (cNames == 0) return E_INVALIDARG;
  rgDispId[0] = IdOf(rgszNames[0]);
  // No member here takes named arguments.
  for (UINT i = 1; i < cNames; ++i) rgDispId[i] = DISPID_UNKNOWN;
  return DISP_E_UNKNOWNNAME;
}

template <class Derived>
HRESULT AutomationClass<Derived>::Invoke(DISPID dispIdMember, REFIID riid, LCID, WORD wFlags, DISPPARAMS* pDispParams,
                                         VARIANT* pVarResult, EXCEPINFO*, UINT*) {
  if (application_->Ended()) return RPC_E_DISCONNECTED;
  if (application_->CountCall()) return AnswerAfterFrameCheck(dispIdMember, riid, wFlags, pDispParams, pVarResult);
  return Answer(dispIdMember, riid, wFlags, pDispParams, pVarResult);
}

template <class Derived>
HRESULT AutomationClass<Derived>::AnswerAfterFrameCheck(DISPID dispIdMember, REFIID riid, WORD wFlags,
                                                        DISPPARAMS* pDispParams, VARIANT* pVarResult) {
  application_->CheckFrame();
  return Answer(dispIdMember, riid, wFlags, pDispParams, pVarResult);
}

template <class Derived>
HRESULT AutomationClass<Derived>::Answer(DISPID dispIdMember, REFIID riid, WORD wFlags, DISPPARAMS* pDispParams,
                                         VARIANT* pVarResult) {
  const Member* member;
  CallKind kind;
  Arguments arguments;
  const HRESULT checked = CheckCall(dispIdMember, riid, wFlags, pDispParams, member, kind, arguments);
  if (checked != S_OK) return checked;
  if constexpr (requires { &Derived::CallQuickly; }) {
    static_assert(noexcept(static_cast<Derived*>(this)->CallQuickly(member->id, kind, arguments, pVarResult)));
    return static_cast<Derived*>(this)->CallQuickly(member->id, kind, arguments, pVarResult);
  } else {
    return CallGuarded(member->id, kind, arguments, pVarResult);
  }
}

template <class Derived>
HRESULT AutomationClass<Derived>::CallGuarded(DISPID member, CallKind kind, Arguments arguments,
                                              VARIANT* result) noexcept {
  try {
    return static_cast<Derived*>(this)->Call(member, kind, arguments, result);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (const std::length_error&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

template <class Derived>
HRESULT AutomationClass<Derived>::CheckCall(DISPID dispIdMember, REFIID riid, WORD wFlags,
                                            const DISPPARAMS* pDispParams, const Member*& member, CallKind& kind,
                                            Arguments& arguments) {
  constexpr std::span<const Member> members = Derived::kMembers;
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
