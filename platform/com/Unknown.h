// IUnknown: the reference-counted root of every COM interface.
#pragma once

#include "platform/com/Guid.h"
#include "platform/com/HResult.h"

// Calling conventions do not exist on this platform; the macro keeps the Windows spelling.
#define STDMETHODCALLTYPE

struct IUnknown {
  virtual HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) = 0;
  virtual ULONG STDMETHODCALLTYPE AddRef() = 0;
  virtual ULONG STDMETHODCALLTYPE Release() = 0;

 protected:
  // Objects go away through Release, never through delete on an interface pointer.
  ~IUnknown() = default;
};
typedef IUnknown* LPUNKNOWN;
