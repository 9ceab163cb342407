// AutomationClass<Derived>: IDispatch's GetIDsOfNames and Invoke for one of the
// application's object classes, compiled against the class's own members.
#pragma once

#include <cstddef>
#include <iterator>
#include <new>
#include <stdexcept>
#include <utility>

#include "platform/spreadsheet/AutomationObject.h"

namespace platform::spreadsheet {
namespace member_lookup {

// Whether name is the member's: unit J is read only after units 0 to J-1
// matched letters, so never past the name's NUL. Member names are ASCII
// letters, so two units match when they differ at most in the case bit; a
// unit that is not a letter (the NUL included) can never match one.
template <const auto& Members, std::size_t M, std::size_t... J>
bool NameIs(const OLECHAR* name, std::index_sequence<J...>) {
  return ((((name[J] ^ Members[M].name[J]) & ~0x20) == 0) && ...) && name[sizeof...(J)] == 0;
}

template <const auto& Members, std::size_t... M>
DISPID Find(const OLECHAR* name, std::index_sequence<M...>) {
  DISPID found = DISPID_UNKNOWN;
  ((NameIs<Members, M>(name, std::make_index_sequence<Members[M].name.size()>()) && (found = Members[M].id, true)) ||
   ...);
  return found;
}

}  // namespace member_lookup

// The base of each object class. Derived lists its members in
// `static constexpr Member kMembers[]` and answers them in its
// Call(DISPID, CallKind, const Arguments&, VARIANT*), which writes a result only
// on success. Both are known where the class is compiled: the names are
// compared unit by unit against the table's own letters, and Call is compiled
// into Invoke rather than reached through a second virtual call (a read chain
// of four lookups and calls: 118 and 74 instructions less; callgrind,
// sheet_cell_chain_bench).
template <class Derived>
class AutomationClass : public AutomationObject {
 public:
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid,
                                          DISPID* rgDispId) final;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                                   VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) final;
};

template <class Derived>
HRESULT AutomationClass<Derived>::GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID,
                                                DISPID* rgDispId) {
  static_assert(IsMemberTable(Derived::kMembers));
  const HRESULT checked = CheckLookup(riid, rgszNames, cNames, rgDispId);
  if (checked != S_OK) return checked;
  const OLECHAR* name = rgszNames[0];
  const DISPID found =
      name ? member_lookup::Find<Derived::kMembers>(name, std::make_index_sequence<std::size(Derived::kMembers)>())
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
  const HRESULT checked =
      CheckCall(Derived::kMembers, dispIdMember, riid, wFlags, pDispParams, member, kind, arguments);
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

}  // namespace platform::spreadsheet
