// A base for IDispatch implementations: reference counting, QueryInterface for
// IUnknown and IDispatch, and no type information. A new object holds one
// reference, its creator's; the last Release calls Recycle, which deletes the
// object unless its class keeps it for reuse.
// Objects live in a single-threaded apartment, so the count is a plain integer.
#pragma once

#include "platform/com/Dispatch.h"

namespace platform::com {

class DispatchObject : public IDispatch {
 public:
  DispatchObject() = default;
  DispatchObject(const DispatchObject&) = delete;
  DispatchObject& operator=(const DispatchObject&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* pctinfo) override;
  // There is no type information: DISP_E_BADINDEX, as for index 0 of a count of 0.
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) override;

 protected:
  virtual ~DispatchObject() = default;

  // After the last Release.
  virtual void Recycle() { delete this; }
  // An object taken back into use holds one reference again, its taker's.
  void Revive() { references_ = 1; }

 private:
  ULONG references_ = 1;
};

}  // namespace platform::com
