// Automation argument values for the tests and benchmarks that make calls of
// their own. A text holds a new BSTR: VariantClear, or the call that takes the
// value, frees it.
#pragma once

#include <string_view>

#include "platform/com/Com.h"

namespace kxtest {

VARIANT Text(std::basic_string_view<OLECHAR> text);
VARIANT Long(LONG value);
VARIANT Short(short value);
VARIANT Double(double value);
VARIANT Bool(bool value);

}  // namespace kxtest
