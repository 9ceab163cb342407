// Code pages. The ANSI code page (CP_ACP) is Windows-1252, mapped exactly as
// Windows maps it: 0x80-0x9F by the Windows table, the five bytes that table
// leaves unassigned (0x81 0x8D 0x8F 0x90 0x9D) to U+0081 ... U+009D and back.
// CP_UTF8 is also supported. Other code pages fail with ERROR_INVALID_PARAMETER.
//
// Differs from Windows: WideCharToMultiByte does no "best fit" mapping; every
// character that 1252 lacks becomes the default character ('?').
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

// cbMultiByte -1: the text is NUL-terminated and the NUL is converted and counted.
// cchWideChar 0: returns the size needed. Too small: 0 and ERROR_INSUFFICIENT_BUFFER.
int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCCH lpMultiByteStr, int cbMultiByte,
                        LPWSTR lpWideCharStr, int cchWideChar);

// lpDefaultChar NULL means '?'; *lpUsedDefaultChar tells whether it was used.
// For CP_UTF8 both must be NULL, as on Windows.
int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWCH lpWideCharStr, int cchWideChar,
                        LPSTR lpMultiByteStr, int cbMultiByte, LPCCH lpDefaultChar,
                        LPBOOL lpUsedDefaultChar);

namespace platform {

// ANSI (1252) text <-> UTF-8, for the places where the platform meets the
// host (file names, drawn text). Invalid UTF-8 bytes are taken as 1252 bytes;
// characters that 1252 lacks become '?'.
std::string AnsiToUtf8(std::string_view ansi);
std::string Utf8ToAnsi(std::string_view utf8);

}  // namespace platform
