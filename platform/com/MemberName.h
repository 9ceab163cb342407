// Member names of Automation objects are matched without regard to ASCII case,
// as Automation servers match them. No allocation: hot paths look names up here.
#pragma once

#include <string_view>

#include "platform/win32/Types.h"

namespace platform::com {

// True when the NUL-terminated name equals the ASCII text ascii, ignoring ASCII case.
bool MemberNameEquals(const OLECHAR* name, std::string_view ascii);

}  // namespace platform::com
