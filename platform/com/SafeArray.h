// SAFEARRAY: the array of OLE Automation, laid out as on Windows (the bounds
// held last dimension first), and the calls that make, read and free one.
// A range of several cells answers its values as one (platform/spreadsheet).
//
// Where it differs from Windows: only arrays of VT_VARIANT are made (the one
// kind the program meets; SafeArrayCreate answers NULL for any other), and
// none of more than 2^28 elements.
#pragma once

#include "platform/com/Variant.h"

typedef struct SAFEARRAYBOUND {
  ULONG cElements;
  LONG lLbound;
} SAFEARRAYBOUND;
typedef SAFEARRAYBOUND* LPSAFEARRAYBOUND;

struct SAFEARRAY {
  USHORT cDims;
  USHORT fFeatures;
  ULONG cbElements;
  ULONG cLocks;
  PVOID pvData;
  SAFEARRAYBOUND rgsabound[1];  // cDims of them, the last dimension first
};
typedef SAFEARRAY* LPSAFEARRAY;

#define FADF_HAVEVARTYPE 0x0080
#define FADF_VARIANT 0x0800

// An array of cDims dimensions, rgsabound giving them first to last, its
// elements zeroed (VT_EMPTY variants), unlocked; NULL when memory runs out.
SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT cDims, SAFEARRAYBOUND* rgsabound);
// Clears every element and frees the array; DISP_E_ARRAYISLOCKED while it is accessed.
HRESULT SafeArrayDestroy(SAFEARRAY* psa);
// A new array of the same bounds, each element copied as VariantCopy copies it.
HRESULT SafeArrayCopy(SAFEARRAY* psa, SAFEARRAY** ppsaOut);
UINT SafeArrayGetDim(SAFEARRAY* psa);
UINT SafeArrayGetElemsize(SAFEARRAY* psa);
HRESULT SafeArrayGetVartype(SAFEARRAY* psa, VARTYPE* pvt);
// Bounds of dimension nDim, 1 for the first; DISP_E_BADINDEX outside 1 to cDims.
HRESULT SafeArrayGetLBound(SAFEARRAY* psa, UINT nDim, LONG* plLbound);
HRESULT SafeArrayGetUBound(SAFEARRAY* psa, UINT nDim, LONG* plUbound);
// The elements, the first dimension's index running fastest; locks the array
// until the matching SafeArrayUnaccessData (E_UNEXPECTED without one).
HRESULT SafeArrayAccessData(SAFEARRAY* psa, void** ppvData);
HRESULT SafeArrayUnaccessData(SAFEARRAY* psa);
