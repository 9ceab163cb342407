#include "platform/win32/FileTime.h"

#include <cstdint>

namespace platform {

FILETIME FileTimeOf(const struct timespec& t) {
  constexpr std::uint64_t kEpochDifference = 116444736000000000ull;  // 1601 -> 1970
  const std::uint64_t ticks = kEpochDifference + std::uint64_t(t.tv_sec) * 10000000ull + std::uint64_t(t.tv_nsec) / 100;
  return FILETIME{DWORD(ticks & 0xFFFFFFFFu), DWORD(ticks >> 32)};
}

}  // namespace platform
