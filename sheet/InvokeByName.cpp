#include "sheet/InvokeByName.h"

#include <memory>
#include <new>

#include "sheet/ExcelTally.h"

namespace {

// The invoke of a found member, with the arguments copied into slots.
HRESULT InvokeWith(VARIANTARG* slots, WORD kind, VARIANT* result, IDispatch* object, DISPID memberId, int count,
                   const VARIANT* arguments) {
  for (int i = 0; i < count; ++i) slots[i] = arguments[i];
  DISPID putId = DISPID_PROPERTYPUT;
  DISPPARAMS parameters{slots, nullptr, static_cast<UINT>(count), 0};
  if (kind & DISPATCH_PROPERTYPUT) {
    parameters.cNamedArgs = 1;
    parameters.rgdispidNamedArgs = &putId;
  }
  return object->Invoke(memberId, IID_NULL, LOCALE_SYSTEM_DEFAULT, kind, &parameters, result, nullptr, nullptr);
}

// A call with more arguments than the stack slots hold.
HRESULT InvokeWithHeapSlots(WORD kind, VARIANT* result, IDispatch* object, DISPID memberId, int count,
                            const VARIANT* arguments) {
  std::unique_ptr<VARIANTARG[]> slots(new (std::nothrow) VARIANTARG[count]);
  if (!slots) return E_OUTOFMEMORY;
  return InvokeWith(slots.get(), kind, result, object, memberId, count, arguments);
}

}  // namespace

HRESULT InvokeByName(WORD kind, VARIANT* result, IDispatch* object, LPCOLESTR member, int count,
                     const VARIANT* arguments) {
  if (object == nullptr) return E_FAIL;
  if (count < 0) return E_INVALIDARG;
  ++ExcelTally.InvokeCalls;

  DISPID memberId = DISPID_UNKNOWN;
  LPOLESTR name = const_cast<LPOLESTR>(member);
  HRESULT hr = object->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &memberId);
  if (FAILED(hr)) return hr;

  // The members called here take at most two arguments, so their array lives
  // on the stack; a longer call gets one from the heap.
  // Pays: see doc/performance.md (argument slots on the stack).
  constexpr int LocalSlots = 4;
  if (count > LocalSlots) return InvokeWithHeapSlots(kind, result, object, memberId, count, arguments);
  VARIANTARG slots[LocalSlots];
  return InvokeWith(slots, kind, result, object, memberId, count, arguments);
}
