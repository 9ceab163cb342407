// How the run time finds registered classes (internal to the COM stand-in).
#pragma once

#include <string_view>

#include "platform/com/ClassRegistry.h"

namespace platform::com_detail {

// The CLSID registered under progId (compared without regard to ASCII case).
bool FindProgId(std::basic_string_view<OLECHAR> progId, CLSID* clsid);
// The factory of clsid when it is registered for at least one of the contexts.
bool FindFactory(const CLSID& clsid, DWORD contexts, ComClassFactory* factory);

}  // namespace platform::com_detail
