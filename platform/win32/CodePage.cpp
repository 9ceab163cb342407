#include "platform/win32/CodePage.h"

#include <cstring>

#include "platform/win32/LastError.h"

namespace {

// Windows-1252 bytes 0x80-0x9F; the five that Windows leaves unassigned map to
// the C1 control of the same value.
constexpr char16_t k1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

// Every byte's character.
constexpr struct WideTable {
  char16_t of[256];
  constexpr WideTable() : of() {
    for (int b = 0; b < 256; ++b) of[b] = b >= 0x80 && b <= 0x9F ? k1252High[b - 0x80] : char16_t(b);
  }
} kWideOf1252;

// The 1252 byte of a UTF-16 unit, or -1 when 1252 has none.
int ByteFor1252(char16_t c) {
  if (c < 0x80) return c;
  if (c >= 0xA0 && c <= 0xFF) return c;
  for (int i = 0; i < 32; ++i)
    if (k1252High[i] == c) return 0x80 + i;
  return -1;
}

bool IsAnsi(UINT codePage) { return codePage == CP_ACP || codePage == 1252; }

bool IsHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// UTF-8 -> UTF-16. Invalid sequences give U+FFFD, or fail when strict.
bool DecodeUtf8(const unsigned char* s, std::size_t n, bool strict, std::u16string& out) {
  std::size_t i = 0;
  while (i < n) {
    unsigned char b = s[i];
    char32_t cp;
    std::size_t len;
    if (b < 0x80) { cp = b; len = 1; }
    else if (b >= 0xC2 && b <= 0xDF) { cp = b & 0x1F; len = 2; }
    else if (b >= 0xE0 && b <= 0xEF) { cp = b & 0x0F; len = 3; }
    else if (b >= 0xF0 && b <= 0xF4) { cp = b & 0x07; len = 4; }
    else { len = 0; cp = 0; }
    bool ok = len != 0 && i + len <= n;
    for (std::size_t k = 1; ok && k < len; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) ok = false;
      else cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    if (ok && ((len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
               (len == 4 && (cp < 0x10000 || cp > 0x10FFFF))))
      ok = false;
    if (!ok) {
      if (strict) return false;
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(char16_t(0xD800 + (cp >> 10)));
      out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(char16_t(cp));
    }
    i += len;
  }
  return true;
}

// UTF-16 -> UTF-8. Lone surrogates give U+FFFD, or fail when strict.
bool EncodeUtf8(const char16_t* s, std::size_t n, bool strict, std::string& out) {
  for (std::size_t i = 0; i < n; ++i) {
    char32_t cp = s[i];
    if (IsHigh(s[i]) && i + 1 < n && IsLow(s[i + 1])) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (IsHigh(s[i]) || IsLow(s[i])) {
      if (strict) return false;
      cp = 0xFFFD;
    }
    if (cp < 0x80) {
      out.push_back(char(cp));
    } else if (cp < 0x800) {
      out.push_back(char(0xC0 | (cp >> 6)));
      out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(char(0xE0 | (cp >> 12)));
      out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(char(0xF0 | (cp >> 18)));
      out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(char(0x80 | (cp & 0x3F)));
    }
  }
  return true;
}

// 1252 bytes to UTF-16 into out, which has room for n units: one unit a byte.
void Decode1252(const unsigned char* bytes, std::size_t n, char16_t* out) {
  for (std::size_t i = 0; i < n; ++i) out[i] = kWideOf1252.of[bytes[i]];
}

// UTF-16 to 1252 into out, which has room for n bytes: no unit gives more than
// one byte, and a character that 1252 lacks (a surrogate pair is one) gives one
// defaultChar. Returns the bytes written.
std::size_t Encode1252(const char16_t* s, std::size_t n, char* out, char defaultChar, bool& usedDefault) {
  const char16_t* const end = s + n;
  char* o = out;
  while (s != end) {
    const char16_t c = *s++;
    const int b = ByteFor1252(c);
    if (b >= 0) {
      *o++ = char(b);
      continue;
    }
    usedDefault = true;
    *o++ = defaultChar;
    if (IsHigh(c) && s != end && IsLow(*s)) ++s;
  }
  return std::size_t(o - out);
}

// The length of a result of needed units for a destination of capacity units
// (0: the caller asks for the size), or 0 and the error when it does not fit.
int ResultLength(std::size_t needed, int capacity) {
  if (needed > 0x7FFFFFFF) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (capacity != 0 && capacity < int(needed)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  return int(needed);
}

template <typename Unit>
int Deliver(const std::basic_string<Unit>& text, Unit* dest, int capacity) {
  const int length = ResultLength(text.size(), capacity);
  if (length > 0 && capacity > 0) std::memcpy(dest, text.data(), text.size() * sizeof(Unit));
  return length;
}

// The conversions that need a text in between.
int Utf8ToWide(DWORD dwFlags, const unsigned char* bytes, std::size_t n, LPWSTR lpWideCharStr, int cchWideChar) {
  if ((dwFlags & ~DWORD(MB_ERR_INVALID_CHARS)) != 0) {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  std::u16string wide;
  if (!DecodeUtf8(bytes, n, (dwFlags & MB_ERR_INVALID_CHARS) != 0, wide)) {
    SetLastError(ERROR_NO_UNICODE_TRANSLATION);
    return 0;
  }
  return Deliver(wide, lpWideCharStr, cchWideChar);
}

int WideToUtf8(DWORD dwFlags, LPCWCH lpWideCharStr, std::size_t n, LPSTR lpMultiByteStr, int cbMultiByte,
               LPCCH lpDefaultChar, LPBOOL lpUsedDefaultChar) {
  if (lpDefaultChar != nullptr || lpUsedDefaultChar != nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if ((dwFlags & ~DWORD(WC_ERR_INVALID_CHARS)) != 0) {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  std::string text;
  if (!EncodeUtf8(lpWideCharStr, n, (dwFlags & WC_ERR_INVALID_CHARS) != 0, text)) {
    SetLastError(ERROR_NO_UNICODE_TRANSLATION);
    return 0;
  }
  return Deliver(text, lpMultiByteStr, cbMultiByte);
}

// 1252 for a destination without room for a byte a unit: it may still fit, or
// the caller asks for the size.
int Encode1252Counted(LPCWCH lpWideCharStr, std::size_t n, LPSTR lpMultiByteStr, int cbMultiByte, char defaultChar,
                      bool& usedDefault) {
  std::string text(n, '\0');
  text.resize(Encode1252(lpWideCharStr, n, text.data(), defaultChar, usedDefault));
  return Deliver(text, lpMultiByteStr, cbMultiByte);
}

}  // namespace

int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCCH lpMultiByteStr, int cbMultiByte,
                        LPWSTR lpWideCharStr, int cchWideChar) {
  if (lpMultiByteStr == nullptr || cbMultiByte == 0 || cbMultiByte < -1 || cchWideChar < 0 ||
      (cchWideChar > 0 && lpWideCharStr == nullptr)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const std::size_t n = cbMultiByte == -1 ? std::strlen(lpMultiByteStr) + 1 : std::size_t(cbMultiByte);
  const auto* bytes = reinterpret_cast<const unsigned char*>(lpMultiByteStr);
  if (CodePage == CP_UTF8) return Utf8ToWide(dwFlags, bytes, n, lpWideCharStr, cchWideChar);
  if (!IsAnsi(CodePage)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if ((dwFlags & ~DWORD(MB_PRECOMPOSED | MB_ERR_INVALID_CHARS)) != 0) {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  // A unit a byte.
  const int length = ResultLength(n, cchWideChar);
  if (length > 0 && cchWideChar > 0) Decode1252(bytes, n, lpWideCharStr);
  return length;
}

int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWCH lpWideCharStr, int cchWideChar,
                        LPSTR lpMultiByteStr, int cbMultiByte, LPCCH lpDefaultChar,
                        LPBOOL lpUsedDefaultChar) {
  if (lpWideCharStr == nullptr || cchWideChar == 0 || cchWideChar < -1 || cbMultiByte < 0 ||
      (cbMultiByte > 0 && lpMultiByteStr == nullptr)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::size_t n = 0;
  if (cchWideChar == -1) {
    while (lpWideCharStr[n] != 0) ++n;
    ++n;
  } else {
    n = std::size_t(cchWideChar);
  }
  if (CodePage == CP_UTF8)
    return WideToUtf8(dwFlags, lpWideCharStr, n, lpMultiByteStr, cbMultiByte, lpDefaultChar, lpUsedDefaultChar);
  if (!IsAnsi(CodePage)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if ((dwFlags & ~DWORD(WC_NO_BEST_FIT_CHARS)) != 0) {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  bool usedDefault = false;
  const char defaultChar = lpDefaultChar ? *lpDefaultChar : '?';
  // No unit gives more than one byte: into a destination with room for all, directly.
  const int length = cbMultiByte > 0 && n <= std::size_t(cbMultiByte)
                         ? int(Encode1252(lpWideCharStr, n, lpMultiByteStr, defaultChar, usedDefault))
                         : Encode1252Counted(lpWideCharStr, n, lpMultiByteStr, cbMultiByte, defaultChar, usedDefault);
  if (lpUsedDefaultChar) *lpUsedDefaultChar = usedDefault ? TRUE : FALSE;
  return length;
}

namespace platform {

std::string AnsiToUtf8(std::string_view ansi) {
  std::u16string wide(ansi.size(), u'\0');
  Decode1252(reinterpret_cast<const unsigned char*>(ansi.data()), ansi.size(), wide.data());
  std::string out;
  EncodeUtf8(wide.data(), wide.size(), false, out);
  return out;
}

std::string Utf8ToAnsi(std::string_view utf8) {
  // Decode sequence by sequence, so that an invalid byte stands for itself.
  std::u16string wide;
  const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
  std::size_t i = 0;
  while (i < utf8.size()) {
    std::size_t len = s[i] < 0x80 ? 1 : s[i] < 0xE0 ? 2 : s[i] < 0xF0 ? 3 : 4;
    std::u16string piece;
    if (i + len <= utf8.size() && DecodeUtf8(s + i, len, true, piece)) {
      wide += piece;
      i += len;
    } else {
      wide.push_back(kWideOf1252.of[s[i]]);
      ++i;
    }
  }
  std::string out(wide.size(), '\0');
  bool usedDefault = false;
  out.resize(Encode1252(wide.data(), wide.size(), out.data(), '?', usedDefault));
  return out;
}

}  // namespace platform
