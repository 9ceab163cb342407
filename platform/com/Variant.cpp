#include "platform/com/Variant.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/com/Dispatch.h"
#include "platform/com/SafeArray.h"

namespace {

bool IsSupported(VARTYPE vt) {
  switch (vt) {
    case VT_EMPTY:
    case VT_NULL:
    case VT_I2:
    case VT_I4:
    case VT_R8:
    case VT_BSTR:
    case VT_DISPATCH:
    case VT_ERROR:
    case VT_BOOL:
    case VT_UNKNOWN:
    case VT_ARRAY | VT_VARIANT:
      return true;
    default:
      return false;
  }
}

bool IsScalar(VARTYPE vt) { return vt == VT_EMPTY || vt == VT_I2 || vt == VT_I4 || vt == VT_R8 || vt == VT_BOOL; }

double ScalarOf(const VARIANT& v) {
  switch (v.vt) {
    case VT_I2:
      return v.iVal;
    case VT_I4:
      return v.lVal;
    case VT_R8:
      return v.dblVal;
    case VT_BOOL:
      return v.boolVal ? -1.0 : 0.0;
    default:
      return 0.0;  // VT_EMPTY
  }
}

bool IsSpace(OLECHAR c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool EqualsIgnoringCase(std::basic_string_view<OLECHAR> text, std::string_view ascii) {
  if (text.size() != ascii.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    OLECHAR c = text[i];
    if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
    if (c != static_cast<unsigned char>(ascii[i])) return false;
  }
  return true;
}

std::basic_string_view<OLECHAR> Trimmed(BSTR text) {
  std::basic_string_view<OLECHAR> view(text ? text : OLESTR(""), SysStringLen(text));
  while (!view.empty() && IsSpace(view.front())) view.remove_prefix(1);
  while (!view.empty() && IsSpace(view.back())) view.remove_suffix(1);
  return view;
}

// A decimal number: sign, digits with an optional point, optional exponent.
bool ParseNumber(BSTR text, double* number) {
  const std::basic_string_view<OLECHAR> view = Trimmed(text);
  std::string ascii;
  std::size_t i = 0, digits = 0;
  auto take = [&](auto accept) {
    std::size_t n = 0;
    while (i < view.size() && accept(view[i])) ascii += static_cast<char>(view[i++]), ++n;
    return n;
  };
  auto isDigit = [](OLECHAR c) { return c >= '0' && c <= '9'; };
  take([&, first = true](OLECHAR c) mutable {
    bool sign = first && (c == '+' || c == '-');
    first = false;
    return sign;
  });
  digits += take(isDigit);
  if (i < view.size() && view[i] == '.') {
    ascii += view[i++];
    digits += take(isDigit);
  }
  if (digits == 0) return false;
  if (i < view.size() && (view[i] == 'e' || view[i] == 'E')) {
    ascii += view[i++];
    take([&, first = true](OLECHAR c) mutable {
      bool sign = first && (c == '+' || c == '-');
      first = false;
      return sign;
    });
    if (take(isDigit) == 0) return false;
  }
  if (i != view.size()) return false;
  *number = std::strtod(ascii.c_str(), nullptr);
  return std::isfinite(*number);
}

BSTR AsciiBstr(const std::string& text) {
  std::basic_string<OLECHAR> wide(text.begin(), text.end());
  return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

HRESULT ToBstr(const VARIANT& src, unsigned short flags, VARIANT* out) {
  std::string text;
  switch (src.vt) {
    case VT_EMPTY:
      break;
    case VT_I2:
      text = std::to_string(src.iVal);
      break;
    case VT_I4:
      text = std::to_string(src.lVal);
      break;
    case VT_BOOL:
      text = (flags & VARIANT_ALPHABOOL) ? (src.boolVal ? "True" : "False") : (src.boolVal ? "-1" : "0");
      break;
    case VT_R8: {
      char buffer[32];
      std::snprintf(buffer, sizeof buffer, "%.15G", src.dblVal);
      text = buffer;
      break;
    }
    default:
      return DISP_E_TYPEMISMATCH;
  }
  out->vt = VT_BSTR;
  out->bstrVal = AsciiBstr(text);
  return out->bstrVal ? S_OK : E_OUTOFMEMORY;
}

HRESULT ToNumber(const VARIANT& src, VARTYPE vt, VARIANT* out) {
  double number;
  if (src.vt == VT_BSTR) {
    if (!ParseNumber(src.bstrVal, &number)) {
      const std::basic_string_view<OLECHAR> text = Trimmed(src.bstrVal);
      if (vt != VT_BOOL) return DISP_E_TYPEMISMATCH;
      if (EqualsIgnoringCase(text, "true"))
        number = -1;
      else if (EqualsIgnoringCase(text, "false"))
        number = 0;
      else
        return DISP_E_TYPEMISMATCH;
    }
  } else if (IsScalar(src.vt)) {
    number = ScalarOf(src);
  } else {
    return DISP_E_TYPEMISMATCH;
  }
  out->vt = vt;
  switch (vt) {
    case VT_R8:
      out->dblVal = number;
      return S_OK;
    case VT_BOOL:
      out->boolVal = number != 0 ? VARIANT_TRUE : VARIANT_FALSE;
      return S_OK;
    case VT_I2:
    case VT_I4: {
      const double rounded = std::nearbyint(number);  // the default rounding mode: half to even
      const double low = vt == VT_I2 ? -32768.0 : -2147483648.0;
      const double high = vt == VT_I2 ? 32767.0 : 2147483647.0;
      if (!(rounded >= low && rounded <= high)) return DISP_E_OVERFLOW;
      if (vt == VT_I2)
        out->iVal = static_cast<short>(rounded);
      else
        out->lVal = static_cast<LONG>(rounded);
      return S_OK;
    }
    default:
      return DISP_E_TYPEMISMATCH;
  }
}

}  // namespace

namespace platform::com {

HRESULT ClearOtherVariant(VARIANTARG* pvarg) {
  switch (pvarg->vt) {
    case VT_DISPATCH:
      if (pvarg->pdispVal) pvarg->pdispVal->Release();
      break;
    case VT_UNKNOWN:
      if (pvarg->punkVal) pvarg->punkVal->Release();
      break;
    case VT_ARRAY | VT_VARIANT:
      if (pvarg->parray) {
        const HRESULT destroyed = SafeArrayDestroy(pvarg->parray);
        if (FAILED(destroyed)) return destroyed;
      }
      break;
    default:
      if (!IsSupported(pvarg->vt)) return DISP_E_BADVARTYPE;
  }
  pvarg->vt = VT_EMPTY;
  return S_OK;
}

}  // namespace platform::com

HRESULT VariantCopy(VARIANTARG* pvargDest, const VARIANTARG* pvargSrc) {
  if (!pvargDest || !pvargSrc) return E_INVALIDARG;
  if (pvargDest == pvargSrc) return S_OK;
  if (!IsSupported(pvargSrc->vt)) return DISP_E_BADVARTYPE;
  const HRESULT cleared = VariantClear(pvargDest);
  if (FAILED(cleared)) return cleared;
  VARIANT copy = *pvargSrc;
  switch (copy.vt) {
    case VT_BSTR:
      if (pvargSrc->bstrVal) {
        copy.bstrVal = SysAllocStringLen(pvargSrc->bstrVal, SysStringLen(pvargSrc->bstrVal));
        if (!copy.bstrVal) return E_OUTOFMEMORY;
      }
      break;
    case VT_DISPATCH:
      if (copy.pdispVal) copy.pdispVal->AddRef();
      break;
    case VT_UNKNOWN:
      if (copy.punkVal) copy.punkVal->AddRef();
      break;
    case VT_ARRAY | VT_VARIANT:
      if (pvargSrc->parray) {
        const HRESULT copied = SafeArrayCopy(pvargSrc->parray, &copy.parray);
        if (FAILED(copied)) return copied;
      }
      break;
    default:
      break;
  }
  *pvargDest = copy;
  return S_OK;
}

HRESULT VariantChangeType(VARIANTARG* pvargDest, const VARIANTARG* pvarSrc, unsigned short wFlags, VARTYPE vt) {
  if (!pvargDest || !pvarSrc) return E_INVALIDARG;
  if (!IsSupported(pvarSrc->vt) || !IsSupported(vt)) return DISP_E_BADVARTYPE;
  if (pvarSrc->vt == vt) return VariantCopy(pvargDest, pvarSrc);
  VARIANT converted;
  VariantInit(&converted);
  HRESULT result = DISP_E_TYPEMISMATCH;
  if (vt == VT_BSTR)
    result = ToBstr(*pvarSrc, wFlags, &converted);
  else if (vt == VT_I2 || vt == VT_I4 || vt == VT_R8 || vt == VT_BOOL)
    result = ToNumber(*pvarSrc, vt, &converted);
  if (FAILED(result)) return result;
  // The source is read before the destination is cleared: they may be one variant.
  VariantClear(pvargDest);
  *pvargDest = converted;
  return S_OK;
}
