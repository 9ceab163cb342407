#include "platform/com/SafeArray.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

constexpr std::uint64_t kMostElements = std::uint64_t{1} << 28;

// The descriptor's block: the element type kept before the SAFEARRAY, as
// Windows keeps it (FADF_HAVEVARTYPE), then the SAFEARRAY and its bounds.
struct alignas(std::max_align_t) TypeWord {
  VARTYPE vt;
};
constexpr std::size_t kDescriptorOffset = sizeof(TypeWord);

std::size_t DescriptorBytes(UINT cDims) {
  return kDescriptorOffset + sizeof(SAFEARRAY) + (cDims - 1) * sizeof(SAFEARRAYBOUND);
}

std::uint64_t ElementCount(const SAFEARRAY* psa) {
  std::uint64_t count = 1;
  for (USHORT i = 0; i < psa->cDims; ++i) count *= psa->rgsabound[i].cElements;
  return count;
}

// The descriptor of an array of cDims dimensions (rgsabound first to last),
// with no data yet.
SAFEARRAY* NewDescriptor(VARTYPE vt, UINT cDims, const SAFEARRAYBOUND* firstToLast) {
  char* block = static_cast<char*>(std::calloc(1, DescriptorBytes(cDims)));
  if (!block) return nullptr;
  new (block) TypeWord{vt};
  SAFEARRAY* psa = reinterpret_cast<SAFEARRAY*>(block + kDescriptorOffset);
  psa->cDims = static_cast<USHORT>(cDims);
  psa->fFeatures = FADF_HAVEVARTYPE | FADF_VARIANT;
  psa->cbElements = sizeof(VARIANT);
  for (UINT i = 0; i < cDims; ++i) psa->rgsabound[cDims - 1 - i] = firstToLast[i];
  return psa;
}

void FreeDescriptor(SAFEARRAY* psa) { std::free(reinterpret_cast<char*>(psa) - kDescriptorOffset); }

// The descriptor's bounds, first dimension first.
void BoundsOf(const SAFEARRAY* psa, SAFEARRAYBOUND* firstToLast) {
  for (USHORT i = 0; i < psa->cDims; ++i) firstToLast[i] = psa->rgsabound[psa->cDims - 1 - i];
}

}  // namespace

SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT cDims, SAFEARRAYBOUND* rgsabound) {
  if (vt != VT_VARIANT || cDims == 0 || cDims > 0xFFFF || !rgsabound) return nullptr;
  std::uint64_t count = 1;
  for (UINT i = 0; i < cDims; ++i) {
    count *= rgsabound[i].cElements;
    if (count > kMostElements) return nullptr;
  }
  SAFEARRAY* psa = NewDescriptor(vt, cDims, rgsabound);
  if (!psa) return nullptr;
  // Zeroed variants are VT_EMPTY.
  if (count > 0) {
    psa->pvData = std::calloc(static_cast<std::size_t>(count), sizeof(VARIANT));
    if (!psa->pvData) {
      FreeDescriptor(psa);
      return nullptr;
    }
  }
  return psa;
}

HRESULT SafeArrayDestroy(SAFEARRAY* psa) {
  if (!psa) return S_OK;
  if (psa->cLocks > 0) return DISP_E_ARRAYISLOCKED;
  VARIANT* elements = static_cast<VARIANT*>(psa->pvData);
  const std::uint64_t count = ElementCount(psa);
  for (std::uint64_t i = 0; elements && i < count; ++i) VariantClear(&elements[i]);
  std::free(psa->pvData);
  FreeDescriptor(psa);
  return S_OK;
}

HRESULT SafeArrayCopy(SAFEARRAY* psa, SAFEARRAY** ppsaOut) {
  if (!ppsaOut) return E_INVALIDARG;
  *ppsaOut = nullptr;
  if (!psa) return S_OK;
  SAFEARRAYBOUND bounds[64];
  if (psa->cDims > 64) return E_OUTOFMEMORY;
  BoundsOf(psa, bounds);
  SAFEARRAY* copy = SafeArrayCreate(VT_VARIANT, psa->cDims, bounds);
  if (!copy) return E_OUTOFMEMORY;
  const VARIANT* from = static_cast<const VARIANT*>(psa->pvData);
  VARIANT* to = static_cast<VARIANT*>(copy->pvData);
  const std::uint64_t count = ElementCount(psa);
  for (std::uint64_t i = 0; i < count; ++i) {
    const HRESULT copied = VariantCopy(&to[i], &from[i]);
    if (FAILED(copied)) {
      SafeArrayDestroy(copy);
      return copied;
    }
  }
  *ppsaOut = copy;
  return S_OK;
}

UINT SafeArrayGetDim(SAFEARRAY* psa) { return psa ? psa->cDims : 0; }

UINT SafeArrayGetElemsize(SAFEARRAY* psa) { return psa ? psa->cbElements : 0; }

HRESULT SafeArrayGetVartype(SAFEARRAY* psa, VARTYPE* pvt) {
  if (!psa || !pvt) return E_INVALIDARG;
  *pvt = reinterpret_cast<const TypeWord*>(reinterpret_cast<char*>(psa) - kDescriptorOffset)->vt;
  return S_OK;
}

HRESULT SafeArrayGetLBound(SAFEARRAY* psa, UINT nDim, LONG* plLbound) {
  if (!psa || !plLbound) return E_INVALIDARG;
  if (nDim < 1 || nDim > psa->cDims) return DISP_E_BADINDEX;
  *plLbound = psa->rgsabound[psa->cDims - nDim].lLbound;
  return S_OK;
}

HRESULT SafeArrayGetUBound(SAFEARRAY* psa, UINT nDim, LONG* plUbound) {
  if (!psa || !plUbound) return E_INVALIDARG;
  if (nDim < 1 || nDim > psa->cDims) return DISP_E_BADINDEX;
  const SAFEARRAYBOUND& bound = psa->rgsabound[psa->cDims - nDim];
  *plUbound = static_cast<LONG>(bound.lLbound + static_cast<std::int64_t>(bound.cElements) - 1);
  return S_OK;
}

HRESULT SafeArrayAccessData(SAFEARRAY* psa, void** ppvData) {
  if (!psa || !ppvData) return E_INVALIDARG;
  ++psa->cLocks;
  *ppvData = psa->pvData;
  return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* psa) {
  if (!psa) return E_INVALIDARG;
  if (psa->cLocks == 0) return E_UNEXPECTED;
  --psa->cLocks;
  return S_OK;
}
