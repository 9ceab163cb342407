// VARIANT and its functions: Windows' own (oleaut32).
#pragma once

#include <ole2.h>
#include <oleauto.h>

// MinGW-w64's oleauto.h declares the source of VariantChangeType without the
// const that Windows' own headers give it; the call never changes the source.
inline HRESULT VariantChangeType(VARIANTARG* pvargDest, const VARIANTARG* pvarSrc, USHORT wFlags, VARTYPE vt) {
  return ::VariantChangeType(pvargDest, const_cast<VARIANTARG*>(pvarSrc), wFlags, vt);
}
