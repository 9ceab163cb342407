// Local time and its formatting in the user's locale.
//
// Differs from Windows: there is one locale, English (United Kingdom): the
// default time format is "HH:mm:ss" (24-hour) and the markers are "AM"/"PM".
// LOCALE_USER_DEFAULT, LOCALE_SYSTEM_DEFAULT, LOCALE_INVARIANT and en-GB
// (0x0809) all mean that locale; other LCIDs fail with ERROR_INVALID_PARAMETER.
#pragma once

#include "platform/win32/Locale.h"
#include "platform/win32/Types.h"

#define TIME_NOMINUTESORSECONDS 0x00000001
#define TIME_NOSECONDS 0x00000002
#define TIME_NOTIMEMARKER 0x00000004
#define TIME_FORCE24HOURFORMAT 0x00000008

void GetLocalTime(LPSYSTEMTIME lpSystemTime);

// lpTime NULL: the current local time. lpFormat NULL: the locale's format;
// otherwise a picture of h hh H HH m mm s ss t tt and 'quoted text'.
// Result: characters written including the NUL; with cchTime 0, the size needed.
// A buffer smaller than needed: 0 with ERROR_INSUFFICIENT_BUFFER, and the buffer
// holds an empty text (Windows leaves its content undefined).
int GetTimeFormatA(LCID Locale, DWORD dwFlags, const SYSTEMTIME* lpTime, LPCSTR lpFormat, LPSTR lpTimeStr, int cchTime);
