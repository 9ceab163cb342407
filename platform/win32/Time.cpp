/*
 * Reads the local clock and writes a time of day as text after a picture such as "HH:mm:ss".
 * GetTimeFormatA checks its arguments, takes the current time when none is given, and has Expand
 * build the whole text before comparing its length with the buffer. Failures return 0 with the
 * reason in the thread's last error; since a success counts the NUL, it is at least 1.
 */
#include "platform/win32/Time.h"

#include <cstring>
#include <ctime>
#include <string>

#include "platform/win32/LastError.h"

namespace {

constexpr LCID kEnglishUnitedKingdom = 0x0809;
constexpr const char* kDefaultTimeFormat = "HH:mm:ss";
constexpr const char* kAm = "AM";
constexpr const char* kPm = "PM";

// The locale only decides whether a call is accepted; the markers and the default picture are the
// same for them all.
bool KnownLocale(LCID locale) {
  return locale == LOCALE_USER_DEFAULT || locale == LOCALE_SYSTEM_DEFAULT || locale == LOCALE_INVARIANT ||
         locale == kEnglishUnitedKingdom;
}

// With two digits 7 becomes "07"; with one digit 12 still prints in full.
void AppendNumber(std::string& out, int value, int digits) {
  if (digits >= 2 && value < 10) out.push_back('0');
  out += std::to_string(value);
}

// Expands a time picture. Windows drops the separators that follow a removed
// element ("HH:mm:ss" with TIME_NOSECONDS gives "HH:mm"); so does this.
std::string Expand(const char* format, DWORD flags, const SYSTEMTIME& t) {
  const bool force24 = (flags & TIME_FORCE24HOURFORMAT) != 0;
  const bool noMarker = (flags & TIME_NOTIMEMARKER) != 0;
  const bool noMinutes = (flags & TIME_NOMINUTESORSECONDS) != 0;
  const bool noSeconds = noMinutes || (flags & TIME_NOSECONDS) != 0;
  std::string out;
  std::size_t keep = 0;   // length up to the last element kept
  bool skipping = false;  // text after a removed element is dropped with it
  for (const char* p = format; *p;) {
    char c = *p;
    std::size_t run = 1;
    while (p[run] == c) ++run;
    // Quoted text is copied as it stands, so letters in it are not elements. A missing end quote
    // takes the rest of the picture.
    if (c == '\'') {
      const char* q = p + 1;
      std::string literal;
      while (*q && *q != '\'') literal.push_back(*q++);
      if (*q == '\'') ++q;
      if (!skipping) out += literal;
      p = q;
      continue;
    }
    bool removed = (c == 'm' && noMinutes) || (c == 's' && noSeconds) || (c == 't' && noMarker);
    // Longer runs count as two: "HHH" prints like "HH".
    int digits = run >= 2 ? 2 : 1;
    if (removed) {
      // Cuts back the separators already written: at 14:05 without seconds, "14:05:" shrinks to
      // "14:05". What follows is dropped until the next kept element.
      out.resize(keep);
      skipping = true;
    } else if (c == 'h' || c == 'H' || c == 'm' || c == 's' || c == 't') {
      skipping = false;
      // On the 12-hour clock 0 and 12 both print as 12, and 13 as 1; the force-24 flag makes h act
      // as H.
      if (c == 'h' && !force24)
        AppendNumber(out, t.wHour % 12 == 0 ? 12 : t.wHour % 12, digits);
      else if (c == 'h' || c == 'H')
        AppendNumber(out, t.wHour, digits);
      else if (c == 'm')
        AppendNumber(out, t.wMinute, digits);
      else if (c == 's')
        AppendNumber(out, t.wSecond, digits);
      else {
        const char* marker = t.wHour < 12 ? kAm : kPm;
        out += run >= 2 ? std::string(marker) : std::string(1, marker[0]);
      }
      keep = out.size();
    } else if (!skipping) {
      out.append(run, c);
    }
    p += run;
  }
  return out;
}

}  // namespace

void GetLocalTime(LPSYSTEMTIME lpSystemTime) {
  struct timespec now;
  ::clock_gettime(CLOCK_REALTIME, &now);
  struct tm local;
  ::localtime_r(&now.tv_sec, &local);
  lpSystemTime->wYear = WORD(local.tm_year + 1900);
  lpSystemTime->wMonth = WORD(local.tm_mon + 1);
  lpSystemTime->wDayOfWeek = WORD(local.tm_wday);
  lpSystemTime->wDay = WORD(local.tm_mday);
  lpSystemTime->wHour = WORD(local.tm_hour);
  lpSystemTime->wMinute = WORD(local.tm_min);
  // GetTimeFormatA refuses seconds above 59, so a 60 must not get through.
  lpSystemTime->wSecond = WORD(local.tm_sec > 59 ? 59 : local.tm_sec);  // no leap second
  lpSystemTime->wMilliseconds = WORD(now.tv_nsec / 1000000);
}

int GetTimeFormatA(LCID Locale, DWORD dwFlags, const SYSTEMTIME* lpTime, LPCSTR lpFormat, LPSTR lpTimeStr,
                   int cchTime) {
  constexpr DWORD kKnownFlags = LOCALE_NOUSEROVERRIDE | LOCALE_USE_CP_ACP | TIME_NOMINUTESORSECONDS | TIME_NOSECONDS |
                                TIME_NOTIMEMARKER | TIME_FORCE24HOURFORMAT;
  if (!KnownLocale(Locale) || cchTime < 0 || (cchTime > 0 && lpTimeStr == nullptr)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if ((dwFlags & ~kKnownFlags) != 0 || (lpFormat != nullptr && (dwFlags & LOCALE_NOUSEROVERRIDE))) {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  // Declared outside the branch because lpTime may point to it until the text is built.
  SYSTEMTIME now;
  if (lpTime == nullptr) {
    GetLocalTime(&now);
    lpTime = &now;
  }
  // Only the time of day is checked; the date fields are not used.
  if (lpTime->wHour > 23 || lpTime->wMinute > 59 || lpTime->wSecond > 59 || lpTime->wMilliseconds > 999) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string text = Expand(lpFormat ? lpFormat : kDefaultTimeFormat, dwFlags, *lpTime);
  int needed = int(text.size()) + 1;
  // A zero size asks for the length, NUL included: 9 for "HH:mm:ss". The buffer may be null here.
  if (cchTime == 0) return needed;
  if (cchTime < needed) {
    // cchTime is at least 1 by now, so the terminator fits.
    lpTimeStr[0] = '\0';
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(lpTimeStr, text.c_str(), std::size_t(needed));
  return needed;
}
