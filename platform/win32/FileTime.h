// A POSIX time as Windows counts file times: 100-nanosecond intervals since
// 1 January 1601 (UTC).
#pragma once

#include <ctime>

#include "platform/win32/FileApi.h"

namespace platform {

FILETIME FileTimeOf(const struct timespec& t);

}  // namespace platform
