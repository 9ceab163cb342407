// BSTR: the Automation string. Laid out as on Windows: a 4-byte length in bytes
// just before the first character, the UTF-16 characters, then a NUL unit.
// A BSTR points at the first character, so it reads as a NUL-terminated OLECHAR text.
// A NULL BSTR is the empty string to every function here.
#pragma once

#include "platform/win32/Types.h"

typedef OLECHAR* BSTR;

// A copy of the NUL-terminated text psz; NULL for a NULL psz or when memory runs out.
BSTR SysAllocString(const OLECHAR* psz);
// A string of ui characters copied from psz (which may hold NULs); with psz NULL
// the characters are zero (Windows leaves them undefined). NULL when memory runs out.
BSTR SysAllocStringLen(const OLECHAR* psz, UINT ui);
void SysFreeString(BSTR bstrString);
UINT SysStringLen(BSTR pbstr);
UINT SysStringByteLen(BSTR bstr);
