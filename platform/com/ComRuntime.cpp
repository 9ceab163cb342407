#include "platform/com/ComRuntime.h"

#include <string_view>

#include "platform/com/ClassLookup.h"

namespace {

// The initialisation state of the calling thread.
struct ThreadApartment {
  unsigned count = 0;
  DWORD model = COINIT_APARTMENTTHREADED;
};
thread_local ThreadApartment apartment;

}  // namespace

HRESULT CoInitialize(LPVOID pvReserved) { return CoInitializeEx(pvReserved, COINIT_APARTMENTTHREADED); }

HRESULT CoInitializeEx(LPVOID pvReserved, DWORD dwCoInit) {
  if (pvReserved) return E_INVALIDARG;
  const DWORD model = dwCoInit & COINIT_APARTMENTTHREADED;
  if (apartment.count == 0) {
    apartment.model = model;
    apartment.count = 1;
    return S_OK;
  }
  if (apartment.model != model) return RPC_E_CHANGED_MODE;
  ++apartment.count;
  return S_FALSE;
}

void CoUninitialize() {
  if (apartment.count > 0) --apartment.count;
}

HRESULT CLSIDFromProgID(LPCOLESTR lpszProgID, LPCLSID lpclsid) {
  if (!lpszProgID || !lpclsid) return E_INVALIDARG;
  if (!platform::com_detail::FindProgId(std::basic_string_view<OLECHAR>(lpszProgID), lpclsid)) {
    *lpclsid = CLSID_NULL;
    return CO_E_CLASSSTRING;
  }
  return S_OK;
}

HRESULT CoCreateInstance(REFCLSID rclsid, LPUNKNOWN pUnkOuter, DWORD dwClsContext, REFIID riid, LPVOID* ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (apartment.count == 0) return CO_E_NOTINITIALIZED;
  if (pUnkOuter) return CLASS_E_NOAGGREGATION;
  platform::ComClassFactory factory;
  if (!platform::com_detail::FindFactory(rclsid, dwClsContext, &factory)) return REGDB_E_CLASSNOTREG;
  // The factory runs on this thread, whatever the context: the local server
  // lives inside this process.
  const HRESULT result = factory(riid, ppv);
  if (FAILED(result)) *ppv = nullptr;
  return result;
}
