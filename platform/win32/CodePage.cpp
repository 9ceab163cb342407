#include "platform/win32/CodePage.h"

#include <atomic>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/win32/LastError.h"
#include "platform/win32/Resource.h"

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
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return c;
  for (int i = 0; i < 32; ++i)
    if (k1252High[i] == c) return 0x80 + i;
  return -1;
}

bool IsHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The program's manifest, RT_MANIFEST 1, as text; empty when it has none.
std::string_view ProgramManifest() {
  const platform::ResourceData manifest = platform::FindResourceData(RT_MANIFEST, 1);
  return manifest.data == nullptr ? std::string_view()
                                  : std::string_view(static_cast<const char*>(manifest.data), manifest.size);
}

// The ANSI code page once the manifest is read, 0 before: the ASCII paths
// below go first only once it is known.
std::atomic<UINT> knownCodePage{0};

UINT ReadAnsiCodePage() {
  static const UINT codePage = [] {
    const UINT asked = platform::ActiveCodePageOf(ProgramManifest());
    if (asked == 0) {
      std::fprintf(stderr, "GetACP: the manifest asks for an activeCodePage other than UTF-8 or Legacy\n");
      std::abort();
    }
    return asked;
  }();
  knownCodePage.store(codePage, std::memory_order_relaxed);
  return codePage;
}

UINT AnsiCodePage() {
  const UINT known = knownCodePage.load(std::memory_order_relaxed);
  return known != 0 ? known : ReadAnsiCodePage();
}

// How a code page argument is converted.
enum class Kind { Windows1252, Utf8, AnsiUtf8, Unsupported };

Kind KindOf(UINT codePage) {
  if (codePage == 1252) return Kind::Windows1252;
  if (codePage == CP_UTF8) return Kind::Utf8;
  if (codePage == CP_ACP) return AnsiCodePage() == CP_UTF8 ? Kind::AnsiUtf8 : Kind::Windows1252;
  return Kind::Unsupported;
}

// The length of the UTF-8 character at s (at most n bytes), with its code
// point, or 0 when the bytes there form none: a stray continuation byte, an
// overlong form, a surrogate, a code point above U+10FFFF or a cut sequence.
// Reads no byte after the first one that is not a continuation byte.
std::size_t Utf8Character(const unsigned char* s, std::size_t n, char32_t& cp) {
  const unsigned char b = s[0];
  std::size_t length;
  if (b < 0x80) {
    cp = b;
    return 1;
  } else if (b >= 0xC2 && b <= 0xDF) {
    cp = b & 0x1F;
    length = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    cp = b & 0x0F;
    length = 3;
  } else if (b >= 0xF0 && b <= 0xF4) {
    cp = b & 0x07;
    length = 4;
  } else {
    return 0;
  }
  for (std::size_t k = 1; k < length; ++k) {
    if (k >= n || (s[k] & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (s[k] & 0x3F);
  }
  if ((length == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
      (length == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
    return 0;
  return length;
}

// Decodes n bytes, handing each UTF-16 unit to emit. False, at the first byte
// that forms no character, when strict.
template <typename Emit>
bool Decode(Kind kind, const unsigned char* s, std::size_t n, bool strict, Emit emit) {
  for (std::size_t i = 0; i < n;) {
    char32_t cp = 0;
    std::size_t length = 1;
    if (kind == Kind::Windows1252) {
      cp = kWideOf1252.of[s[i]];
    } else if ((length = Utf8Character(s + i, n - i, cp)) == 0) {
      if (strict) return false;
      cp = kind == Kind::AnsiUtf8 ? kWideOf1252.of[s[i]] : 0xFFFD;
      length = 1;
    }
    if (cp >= 0x10000) {
      emit(char16_t(0xD800 + ((cp - 0x10000) >> 10)));
      emit(char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      emit(char16_t(cp));
    }
    i += length;
  }
  return true;
}

// Encodes n UTF-16 units, handing each byte to emit. In 1252 a character that
// 1252 lacks (a surrogate pair is one) gives defaultChar; in UTF-8 a lone
// surrogate gives U+FFFD, or ends the encoding with false when strict.
template <typename Emit>
bool Encode(Kind kind, const char16_t* s, std::size_t n, bool strict, char defaultChar, bool& usedDefault, Emit emit) {
  for (std::size_t i = 0; i < n; ++i) {
    const bool pair = IsHigh(s[i]) && i + 1 < n && IsLow(s[i + 1]);
    if (kind == Kind::Windows1252) {
      const int b = ByteFor1252(s[i]);
      if (b < 0) usedDefault = true;
      emit(b < 0 ? defaultChar : char(b));
      if (pair) ++i;
      continue;
    }
    char32_t cp = s[i];
    if (pair) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (IsHigh(s[i]) || IsLow(s[i])) {
      if (strict) return false;
      cp = 0xFFFD;
    }
    if (cp < 0x80) {
      emit(char(cp));
    } else if (cp < 0x800) {
      emit(char(0xC0 | (cp >> 6)));
      emit(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      emit(char(0xE0 | (cp >> 12)));
      emit(char(0x80 | ((cp >> 6) & 0x3F)));
      emit(char(0x80 | (cp & 0x3F)));
    } else {
      emit(char(0xF0 | (cp >> 18)));
      emit(char(0x80 | ((cp >> 12) & 0x3F)));
      emit(char(0x80 | ((cp >> 6) & 0x3F)));
      emit(char(0x80 | (cp & 0x3F)));
    }
  }
  return true;
}

// ASCII reads and writes alike in every code page here: one unit a byte.
// Cell references and most cell texts are ASCII, so such a text is copied
// straight, widened or narrowed. The copy stops at the first step holding a
// unit that is not ASCII (false): what it wrote is what the decoding then
// writes again. Four units a step, the last one overlapping the one before
// where the length is no multiple of four.
// Pays: see doc/performance.md (ASCII conversions).
template <typename From, typename To, typename Step>
bool CopiedAscii(const From* in, std::size_t n, To* out, Step step) {
  if constexpr (std::endian::native == std::endian::little) {
    if (n >= 4) {
      const std::size_t last = n - 4;
      for (std::size_t at = 0; at < last; at += 4)
        if (!step(at)) return false;
      return step(last);
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (in[i] >= 0x80) return false;
    out[i] = static_cast<To>(in[i]);
  }
  return true;
}

// Four ASCII bytes as four units, and back: SSE2's unpack and pack where the
// machine has them (every x86-64 does), a few shifts and masks elsewhere.
std::uint64_t Widened(std::uint32_t bytes) {
#if defined(__SSE2__)
  const __m128i units = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(bytes)), _mm_setzero_si128());
  return static_cast<std::uint64_t>(_mm_cvtsi128_si64(units));
#else
  std::uint64_t units = bytes;
  units = (units | units << 16) & 0x0000FFFF0000FFFFu;
  return (units | units << 8) & 0x00FF00FF00FF00FFu;
#endif
}

std::uint32_t Narrowed(std::uint64_t units) {
#if defined(__SSE2__)
  const __m128i wide = _mm_cvtsi64_si128(static_cast<long long>(units));
  return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(wide, wide)));
#else
  units |= units >> 8;  // bytes a b b c c d d 0
  return static_cast<std::uint32_t>((units & 0xFFFFu) | ((units >> 16) & 0xFFFF0000u));
#endif
}

bool WidenedAscii(const unsigned char* in, std::size_t n, char16_t* out) {
  return CopiedAscii(in, n, out, [in, out](std::size_t at) {
    std::uint32_t bytes;
    std::memcpy(&bytes, in + at, sizeof bytes);
    if ((bytes & 0x80808080u) != 0) return false;
    const std::uint64_t units = Widened(bytes);
    std::memcpy(out + at, &units, sizeof units);
    return true;
  });
}

bool NarrowedAscii(const char16_t* in, std::size_t n, char* out) {
  return CopiedAscii(in, n, out, [in, out](std::size_t at) {
    std::uint64_t units;
    std::memcpy(&units, in + at, sizeof units);
    if ((units & 0xFF80FF80FF80FF80u) != 0) return false;
    const std::uint32_t bytes = Narrowed(units);
    std::memcpy(out + at, &bytes, sizeof bytes);
    return true;
  });
}

int Fail(DWORD error) {
  SetLastError(error);
  return 0;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i] >= 'a' && a[i] <= 'z' ? char(a[i] - 32) : a[i];
    char y = b[i] >= 'a' && b[i] <= 'z' ? char(b[i] - 32) : b[i];
    if (x != y) return false;
  }
  return true;
}

// The general conversions.
int ConvertedToWide(UINT CodePage, DWORD dwFlags, LPCCH lpMultiByteStr, int cbMultiByte, LPWSTR lpWideCharStr,
                    int cchWideChar) {
  if (lpMultiByteStr == nullptr || cbMultiByte == 0 || cbMultiByte < -1 || cchWideChar < 0 ||
      (cchWideChar > 0 && lpWideCharStr == nullptr))
    return Fail(ERROR_INVALID_PARAMETER);
  const Kind kind = KindOf(CodePage);
  if (kind == Kind::Unsupported) return Fail(ERROR_INVALID_PARAMETER);
  const DWORD allowed =
      kind == Kind::Windows1252 ? DWORD(MB_PRECOMPOSED | MB_ERR_INVALID_CHARS) : DWORD(MB_ERR_INVALID_CHARS);
  if ((dwFlags & ~allowed) != 0) return Fail(ERROR_INVALID_FLAGS);

  const std::size_t n = cbMultiByte == -1 ? std::strlen(lpMultiByteStr) + 1 : std::size_t(cbMultiByte);
  const auto* bytes = reinterpret_cast<const unsigned char*>(lpMultiByteStr);
  const bool strict = (dwFlags & MB_ERR_INVALID_CHARS) != 0;
  // No byte gives more than one unit: a destination with room for n takes the
  // text at once; otherwise the units are counted first.
  std::size_t units = 0;
  if (cchWideChar == 0 || std::size_t(cchWideChar) < n) {
    if (!Decode(kind, bytes, n, strict, [&units](char16_t) { ++units; })) return Fail(ERROR_NO_UNICODE_TRANSLATION);
    if (units > 0x7FFFFFFF) return Fail(ERROR_INVALID_PARAMETER);
    if (cchWideChar == 0) return int(units);
    if (std::size_t(cchWideChar) < units) return Fail(ERROR_INSUFFICIENT_BUFFER);
    units = 0;
  }
  if (!Decode(kind, bytes, n, strict, [&](char16_t unit) { lpWideCharStr[units++] = unit; }))
    return Fail(ERROR_NO_UNICODE_TRANSLATION);
  return int(units);
}

int ConvertedToBytes(UINT CodePage, DWORD dwFlags, LPCWCH lpWideCharStr, int cchWideChar, LPSTR lpMultiByteStr,
                     int cbMultiByte, LPCCH lpDefaultChar, LPBOOL lpUsedDefaultChar) {
  if (lpWideCharStr == nullptr || cchWideChar == 0 || cchWideChar < -1 || cbMultiByte < 0 ||
      (cbMultiByte > 0 && lpMultiByteStr == nullptr))
    return Fail(ERROR_INVALID_PARAMETER);
  const Kind kind = KindOf(CodePage);
  if (kind == Kind::Unsupported) return Fail(ERROR_INVALID_PARAMETER);
  if (kind != Kind::Windows1252 && (lpDefaultChar != nullptr || lpUsedDefaultChar != nullptr))
    return Fail(ERROR_INVALID_PARAMETER);
  const DWORD allowed = kind == Kind::Windows1252 ? DWORD(WC_NO_BEST_FIT_CHARS) : DWORD(WC_ERR_INVALID_CHARS);
  if ((dwFlags & ~allowed) != 0) return Fail(ERROR_INVALID_FLAGS);

  std::size_t n = 0;
  if (cchWideChar == -1) {
    while (lpWideCharStr[n] != 0) ++n;
    ++n;
  } else {
    n = std::size_t(cchWideChar);
  }
  const bool strict = (dwFlags & WC_ERR_INVALID_CHARS) != 0;
  const char defaultChar = lpDefaultChar ? *lpDefaultChar : '?';
  bool usedDefault = false;
  // No unit gives more than three bytes (a surrogate pair gives four): a
  // destination with room for that takes the text at once; otherwise the
  // bytes are counted first.
  const std::size_t most = kind == Kind::Windows1252 ? n : 3 * n;
  std::size_t length = 0;
  if (cbMultiByte == 0 || std::size_t(cbMultiByte) < most) {
    if (!Encode(kind, lpWideCharStr, n, strict, defaultChar, usedDefault, [&length](char) { ++length; }))
      return Fail(ERROR_NO_UNICODE_TRANSLATION);
    if (length > 0x7FFFFFFF) return Fail(ERROR_INVALID_PARAMETER);
    if (cbMultiByte != 0 && std::size_t(cbMultiByte) < length) return Fail(ERROR_INSUFFICIENT_BUFFER);
    if (cbMultiByte == 0) {
      if (lpUsedDefaultChar) *lpUsedDefaultChar = usedDefault ? TRUE : FALSE;
      return int(length);
    }
    length = 0;
  }
  if (!Encode(kind, lpWideCharStr, n, strict, defaultChar, usedDefault,
              [&](char byte) { lpMultiByteStr[length++] = byte; }))
    return Fail(ERROR_NO_UNICODE_TRANSLATION);
  if (lpUsedDefaultChar) *lpUsedDefaultChar = usedDefault ? TRUE : FALSE;
  return int(length);
}

}  // namespace

UINT GetACP() { return AnsiCodePage(); }

int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCCH lpMultiByteStr, int cbMultiByte, LPWSTR lpWideCharStr,
                        int cchWideChar) {
  // The usual call, ASCII of the ANSI code page into a buffer that holds it,
  // before the general checks, which it passes all (the code page read, so a
  // manifest that asks for another has stopped the program before).
  if ((CodePage | dwFlags) == 0 && cbMultiByte > 0 && cchWideChar >= cbMultiByte && lpMultiByteStr != nullptr &&
      lpWideCharStr != nullptr && knownCodePage.load(std::memory_order_relaxed) != 0 &&
      WidenedAscii(reinterpret_cast<const unsigned char*>(lpMultiByteStr), std::size_t(cbMultiByte), lpWideCharStr))
    return cbMultiByte;
  return ConvertedToWide(CodePage, dwFlags, lpMultiByteStr, cbMultiByte, lpWideCharStr, cchWideChar);
}

int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWCH lpWideCharStr, int cchWideChar, LPSTR lpMultiByteStr,
                        int cbMultiByte, LPCCH lpDefaultChar, LPBOOL lpUsedDefaultChar) {
  // As in MultiByteToWideChar: ASCII into the ANSI code page, first.
  if ((CodePage | dwFlags) == 0 && cchWideChar > 0 && cbMultiByte >= cchWideChar && lpWideCharStr != nullptr &&
      lpMultiByteStr != nullptr && lpDefaultChar == nullptr && lpUsedDefaultChar == nullptr &&
      knownCodePage.load(std::memory_order_relaxed) != 0 &&
      NarrowedAscii(lpWideCharStr, std::size_t(cchWideChar), lpMultiByteStr))
    return cchWideChar;
  return ConvertedToBytes(CodePage, dwFlags, lpWideCharStr, cchWideChar, lpMultiByteStr, cbMultiByte, lpDefaultChar,
                          lpUsedDefaultChar);
}

LPSTR CharNextA(LPCSTR lpsz) {
  if (lpsz == nullptr || *lpsz == '\0') return const_cast<LPSTR>(lpsz);
  std::size_t length = 1;
  if (AnsiCodePage() == CP_UTF8) {
    char32_t cp;
    length = Utf8Character(reinterpret_cast<const unsigned char*>(lpsz), 4, cp);
    if (length == 0) length = 1;
  }
  return const_cast<LPSTR>(lpsz + length);
}

namespace platform {

UINT ActiveCodePageOf(std::string_view manifest) {
  // Comments are no part of the manifest.
  std::string text;
  for (std::size_t at = 0; at < manifest.size();) {
    std::size_t open = manifest.find("<!--", at);
    text.append(manifest.substr(at, open == std::string_view::npos ? std::string_view::npos : open - at));
    if (open == std::string_view::npos) break;
    std::size_t close = manifest.find("-->", open + 4);
    at = close == std::string_view::npos ? manifest.size() : close + 3;
  }
  constexpr std::string_view tag = "<activeCodePage";
  std::size_t element = text.find(tag);
  while (element != std::string::npos && element + tag.size() < text.size() && text[element + tag.size()] != '>' &&
         text[element + tag.size()] != ' ' && text[element + tag.size()] != '/')
    element = text.find(tag, element + 1);
  if (element == std::string::npos) return 1252;
  std::size_t start = text.find('>', element);
  if (start == std::string::npos || text[start - 1] == '/') return 0;
  std::size_t end = text.find('<', ++start);
  if (end == std::string::npos) return 0;
  std::string_view value(text.data() + start, end - start);
  while (!value.empty() &&
         (value.front() == ' ' || value.front() == '\t' || value.front() == '\r' || value.front() == '\n'))
    value.remove_prefix(1);
  while (!value.empty() &&
         (value.back() == ' ' || value.back() == '\t' || value.back() == '\r' || value.back() == '\n'))
    value.remove_suffix(1);
  if (EqualIgnoringCase(value, "UTF-8")) return CP_UTF8;
  if (EqualIgnoringCase(value, "Legacy")) return 1252;
  return 0;
}

std::string AnsiToUtf8(std::string_view ansi) {
  const Kind kind = KindOf(CP_ACP);
  std::u16string wide;
  wide.reserve(ansi.size());
  Decode(kind, reinterpret_cast<const unsigned char*>(ansi.data()), ansi.size(), false,
         [&wide](char16_t unit) { wide.push_back(unit); });
  std::string out;
  bool ignored = false;
  Encode(Kind::Utf8, wide.data(), wide.size(), false, '?', ignored, [&out](char byte) { out.push_back(byte); });
  return out;
}

std::string Utf8ToAnsi(std::string_view utf8) {
  if (KindOf(CP_ACP) == Kind::AnsiUtf8) return std::string(utf8);
  // Bytes that are not UTF-8 stand for their 1252 characters.
  std::u16string wide;
  wide.reserve(utf8.size());
  Decode(Kind::AnsiUtf8, reinterpret_cast<const unsigned char*>(utf8.data()), utf8.size(), false,
         [&wide](char16_t unit) { wide.push_back(unit); });
  std::string out;
  bool usedDefault = false;
  Encode(Kind::Windows1252, wide.data(), wide.size(), false, '?', usedDefault,
         [&out](char byte) { out.push_back(byte); });
  return out;
}

}  // namespace platform
