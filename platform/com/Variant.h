// VARIANT: the tagged value of OLE Automation, laid out as on Windows
// (vt, three reserved WORDs, then an 8-byte value union), and its functions.
#pragma once

#include <cstdint>
#include <cstring>

#include "platform/com/Bstr.h"
#include "platform/com/HResult.h"

struct IUnknown;
struct IDispatch;
struct SAFEARRAY;

typedef unsigned short VARTYPE;
typedef short VARIANT_BOOL;
#define VARIANT_TRUE ((VARIANT_BOOL)-1)
#define VARIANT_FALSE ((VARIANT_BOOL)0)

// The value types this platform supports, and VT_ARRAY | VT_VARIANT (a
// SAFEARRAY of variants, platform/com/SafeArray.h, owned by the variant);
// other VARENUM values are answered with DISP_E_BADVARTYPE.
enum VARENUM : VARTYPE {
  VT_EMPTY = 0,
  VT_NULL = 1,
  VT_I2 = 2,
  VT_I4 = 3,
  VT_R8 = 5,
  VT_BSTR = 8,
  VT_DISPATCH = 9,
  VT_ERROR = 10,
  VT_BOOL = 11,
  VT_VARIANT = 12,  // only as the element type of an array: VT_ARRAY | VT_VARIANT
  VT_UNKNOWN = 13,
  VT_ARRAY = 0x2000,
  // The modifier of a value held by reference, which no type here supports.
  VT_BYREF = 0x4000,
};

struct VARIANT {
  VARTYPE vt;
  WORD wReserved1;
  WORD wReserved2;
  WORD wReserved3;
  union {
    LONG lVal;
    short iVal;
    double dblVal;
    VARIANT_BOOL boolVal;
    SCODE scode;
    BSTR bstrVal;
    IUnknown* punkVal;
    IDispatch* pdispVal;
    SAFEARRAY* parray;
  };
};
typedef VARIANT VARIANTARG;
typedef VARIANT* LPVARIANT;
typedef VARIANT* LPVARIANTARG;

#define V_VT(v) ((v)->vt)
#define V_I2(v) ((v)->iVal)
#define V_I4(v) ((v)->lVal)
#define V_R8(v) ((v)->dblVal)
#define V_BOOL(v) ((v)->boolVal)
#define V_ERROR(v) ((v)->scode)
#define V_BSTR(v) ((v)->bstrVal)
#define V_UNKNOWN(v) ((v)->punkVal)
#define V_DISPATCH(v) ((v)->pdispVal)
#define V_ARRAY(v) ((v)->parray)

// Flags of VariantChangeType.
#define VARIANT_NOVALUEPROP 0x01
#define VARIANT_ALPHABOOL 0x02

// Sets the type to VT_EMPTY without looking at what the variant held. Inline,
// and the type with its reserved words in one store: every Automation call
// starts a few variants, and a later whole-word read of four separate small
// stores would stall.
inline void VariantInit(VARIANTARG* pvarg) {
  const std::uint64_t empty = VT_EMPTY;
  std::memcpy(static_cast<void*>(pvarg), &empty, sizeof empty);
}
namespace platform::com {
// VariantClear of an object or of a type the platform does not support.
HRESULT ClearOtherVariant(VARIANTARG* pvarg);
}  // namespace platform::com

// Frees a BSTR or an array, releases an object, and leaves VT_EMPTY. Inline for what
// every Automation call clears: nothing, a number or a text.
// Pays: see doc/performance.md (VariantClear inline).
inline HRESULT VariantClear(VARIANTARG* pvarg) {
  if (!pvarg) return E_INVALIDARG;
  switch (pvarg->vt) {
    case VT_BSTR:
      SysFreeString(pvarg->bstrVal);
      [[fallthrough]];
    case VT_EMPTY:
    case VT_I4:
      pvarg->vt = VT_EMPTY;
      return S_OK;
    default:
      return platform::com::ClearOtherVariant(pvarg);
  }
}
// Clears pvargDest, then makes it a copy of pvargSrc: a BSTR or an array is
// duplicated, an object gets AddRef.
HRESULT VariantCopy(VARIANTARG* pvargDest, const VARIANTARG* pvargSrc);
// Converts pvarSrc to type vt into pvargDest (which may be pvarSrc). Supported targets:
// VT_BSTR, VT_I2, VT_I4, VT_R8, VT_BOOL from VT_EMPTY, VT_I2, VT_I4, VT_R8, VT_BOOL and
// VT_BSTR, and any supported type to itself.
//  - Texts are those of the platform's one (English) locale: numbers in the shortest
//    form with up to 15 significant digits ("1.5", "-3", "1E+20"); a truth value is
//    "-1"/"0", or "True"/"False" with VARIANT_ALPHABOOL.
//  - To integers, doubles round half to even; out of range gives DISP_E_OVERFLOW.
//  - A text that is not a number (or "True"/"False" for VT_BOOL) gives DISP_E_TYPEMISMATCH.
//  - An object is not asked for its value property: VT_DISPATCH and VT_UNKNOWN
//    convert only to themselves (DISP_E_TYPEMISMATCH otherwise).
// On failure pvargDest is left as it was.
HRESULT VariantChangeType(VARIANTARG* pvargDest, const VARIANTARG* pvarSrc, unsigned short wFlags, VARTYPE vt);
