// The classes CoCreateInstance can make: a program identifier names a CLSID,
// served in some contexts by a factory. Stands in for the class keys of the
// Windows registry; the spreadsheet application and tests register here.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "platform/com/Unknown.h"

namespace platform {

// Makes one new object, as IClassFactory::CreateInstance does: *ppv receives its
// riid interface holding the one reference, or NULL with a failure result
// (E_NOINTERFACE when the object lacks riid). CoCreateInstance returns that result.
using ComClassFactory = std::function<HRESULT(REFIID riid, void** ppv)>;

// Registers the class clsid under progId for the CLSCTX_* bits in contexts.
// Replaces any class registered under the same program identifier (compared
// without regard to case) or the same CLSID.
// On Windows: the class object is registered with CoRegisterClassObject in the
// calling thread's apartment, which the registration keeps initialised (one
// CoInitializeEx, balanced when the class is revoked), so that
// CoCreateInstance by clsid hands back this process's object itself; progId
// names it for RevokeComClass only, as the registry's class keys say which
// CLSID a program identifier names. Where the calling thread's activation
// context names progId (registration-free COM), CLSIDFromProgID gives the
// context's alias of the class, which may differ from clsid: the class
// object is then registered under that alias too, so that CoCreateInstance
// finds it by either. The result is CoRegisterClassObject's.
HRESULT RegisterComClass(std::basic_string_view<OLECHAR> progId, const CLSID& clsid, DWORD contexts,
                         ComClassFactory factory);

// Whether CoCreateInstance of clsid is served by a class that this process
// registered with RegisterComClass (on Windows under clsid or its context's
// alias): its objects are then this process's own, called directly (on
// Windows by the thread that registered it), with no other process to wait for.
bool ServesComClass(const CLSID& clsid);

// Whether two program identifiers name the same class: compared without
// regard to ASCII letter case, as the registry compares its keys.
inline bool SameProgId(std::basic_string_view<OLECHAR> a, std::basic_string_view<OLECHAR> b) {
  auto lower = [](OLECHAR c) { return c >= 'A' && c <= 'Z' ? OLECHAR(c + ('a' - 'A')) : c; };
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

// Removes the class registered under progId; false when there was none.
bool RevokeComClass(std::basic_string_view<OLECHAR> progId);

// Removes every registered class, leaving the registry as a process starts
// with it, before anything is registered.
void RevokeAllComClasses();

}  // namespace platform
