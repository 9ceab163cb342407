// Code pages.
//
// The ANSI code page (CP_ACP, GetACP) is the one the program's manifest asks
// for, as on Windows 10 1903 and later: <activeCodePage>UTF-8</activeCodePage>
// in the manifest resource (RT_MANIFEST 1) makes it UTF-8 (65001); without
// that element, or with "Legacy", it is Windows-1252, the code page of a
// Western European Windows. Any other value is not supported and aborts with
// a message. The manifest is read at the first call and kept for the process;
// resources register during static initialisation, before any conversion.
//
// Windows-1252 (1252, and CP_ACP without the manifest) is mapped exactly as
// Windows maps it: 0x80-0x9F by the Windows table, the five bytes that table
// leaves unassigned (0x81 0x8D 0x8F 0x90 0x9D) to U+0081 ... U+009D and back.
// Differs from Windows: WideCharToMultiByte does no "best fit" mapping; every
// character that 1252 lacks becomes the default character ('?').
//
// UTF-8 (CP_UTF8) is converted as Windows does: a byte that does not form a
// character gives U+FFFD, or fails with MB_ERR_INVALID_CHARS; a lone
// surrogate gives U+FFFD, or fails with WC_ERR_INVALID_CHARS.
//
// UTF-8 as the ANSI code page (CP_ACP with the manifest) is UTF-8 both ways,
// and lpDefaultChar and lpUsedDefaultChar must be NULL as for CP_UTF8.
// Differs from Windows: a byte that does not form a UTF-8 character with the
// bytes after it is read as its Windows-1252 character, where Windows reads
// U+FFFD. So 8-bit text written for Windows-1252 keeps its characters, and a
// text may mix both. MB_ERR_INVALID_CHARS still fails on such a byte.
// Other code pages fail with ERROR_INVALID_PARAMETER.
#pragma once

#include <string>
#include <string_view>

#include "platform/win32/Types.h"

#define CP_ACP 0
#define CP_UTF8 65001

#define MB_PRECOMPOSED 0x00000001
#define MB_ERR_INVALID_CHARS 0x00000008
#define WC_ERR_INVALID_CHARS 0x00000080
#define WC_NO_BEST_FIT_CHARS 0x00000400

typedef BOOL* LPBOOL;
typedef const CHAR* LPCCH;
typedef const WCHAR* LPCWCH;

// 65001 or 1252, as the manifest asks (see above).
UINT GetACP();

// cbMultiByte -1: the text is NUL-terminated and the NUL is converted and counted.
// cchWideChar 0: returns the size needed. Too small: 0 and ERROR_INSUFFICIENT_BUFFER.
int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCCH lpMultiByteStr, int cbMultiByte, LPWSTR lpWideCharStr,
                        int cchWideChar);

// lpDefaultChar NULL means '?'; *lpUsedDefaultChar tells whether it was used.
// For CP_UTF8, and CP_ACP when it is UTF-8, both must be NULL, as on Windows.
int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWCH lpWideCharStr, int cchWideChar, LPSTR lpMultiByteStr,
                        int cbMultiByte, LPCCH lpDefaultChar, LPBOOL lpUsedDefaultChar);

// The character after the one at lpsz in the ANSI code page; at the NUL, lpsz
// itself. In Windows-1252 a character is one byte. Differs from Windows: in
// UTF-8 it is a whole UTF-8 sequence, or one byte that forms none (read as
// its Windows-1252 character, as above); Windows' CharNextA steps over
// double-byte code pages' characters only.
LPSTR CharNextA(LPCSTR lpsz);

namespace platform {

// The code page a manifest's text asks for: 65001 for activeCodePage UTF-8,
// 1252 without it or for "Legacy", 0 for a value that is not supported.
UINT ActiveCodePageOf(std::string_view manifest);

// ANSI text as the UTF-8 that the host draws: every character of the ANSI
// text as GetACP reads it (a byte that is not UTF-8 as its 1252 character).
std::string AnsiToUtf8(std::string_view ansi);
// The host's UTF-8 (file names, typed text) as ANSI text. With UTF-8 as the
// ANSI code page the bytes stand as they are; in 1252, characters that 1252
// lacks become '?' and bytes that are not UTF-8 are taken as 1252 bytes.
std::string Utf8ToAnsi(std::string_view utf8);

}  // namespace platform
