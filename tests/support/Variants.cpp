/*
 * Each builder takes an initialised VARIANT from OfType and fills the union member its type tag
 * names; tag and member must agree.
 */
#include "tests/support/Variants.h"

namespace kxtest {

namespace {

VARIANT OfType(VARTYPE vt) {
  VARIANT v;
  VariantInit(&v);
  v.vt = vt;
  return v;
}

}  // namespace

VARIANT Text(std::basic_string_view<OLECHAR> text) {
  VARIANT v = OfType(VT_BSTR);
  // The explicit length copies a view that has no closing NUL.
  v.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return v;
}

VARIANT Long(LONG value) {
  VARIANT v = OfType(VT_I4);
  v.lVal = value;
  return v;
}
VARIANT Short(short value) {
  VARIANT v = OfType(VT_I2);
  v.iVal = value;
  return v;
}
VARIANT Double(double value) {
  VARIANT v = OfType(VT_R8);
  v.dblVal = value;
  return v;
}
VARIANT Bool(bool value) {
  VARIANT v = OfType(VT_BOOL);
  // VARIANT_TRUE is -1, not 1.
  v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  return v;
}

}  // namespace kxtest
