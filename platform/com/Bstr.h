// BSTR: the Automation string. Laid out as on Windows: a 4-byte length in bytes
// just before the first character, the UTF-16 characters, then a NUL unit.
// A BSTR points at the first character, so it reads as a NUL-terminated OLECHAR text.
// A NULL BSTR is the empty string to every function here.
#pragma once

#include <cstdint>
#include <cstring>

#include "platform/win32/Types.h"

typedef OLECHAR* BSTR;
// BSTR byte lengths and the surrogate pairs of OLECHAR texts take an OLECHAR
// for one UTF-16 unit, as Windows' wchar_t is.
static_assert(sizeof(OLECHAR) == 2);

// A copy of the NUL-terminated text psz; NULL for a NULL psz or when memory runs out.
BSTR SysAllocString(const OLECHAR* psz);
// A string of ui characters copied from psz (which may hold NULs); with psz NULL
// the characters are zero (Windows leaves them undefined). NULL when memory runs out.
BSTR SysAllocStringLen(const OLECHAR* psz, UINT ui);
void SysFreeString(BSTR bstrString);
// Inline: every text argument and result of an Automation call is measured.
inline UINT SysStringByteLen(BSTR bstr) {
  if (!bstr) return 0;
  std::uint32_t prefix;
  std::memcpy(&prefix, reinterpret_cast<const char*>(bstr) - sizeof prefix, sizeof prefix);
  return prefix;
}
inline UINT SysStringLen(BSTR pbstr) { return SysStringByteLen(pbstr) / sizeof(OLECHAR); }
