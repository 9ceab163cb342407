#include "platform/mfc/CString.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The text of every CString without a buffer of its own; never written.
char g_emptyText[1] = {'\0'};

}  // namespace

CString::CString() : m_pszData(g_emptyText), m_nLength(0), m_nCapacity(0) {}

CString::CString(LPCSTR psz) : CString() { *this = psz; }

CString::CString(const CString& other) : CString() { Assign(other.m_pszData, other.m_nLength); }

CString::CString(CString&& other) noexcept
    : m_pszData(other.m_pszData), m_nLength(other.m_nLength), m_nCapacity(other.m_nCapacity) {
  other.m_pszData = g_emptyText;
  other.m_nLength = 0;
  other.m_nCapacity = 0;
}

CString::~CString() {
  if (m_nCapacity > 0) delete[] m_pszData;
}

CString& CString::operator=(LPCSTR psz) {
  if (psz == nullptr) psz = "";
  Assign(psz, static_cast<int>(std::strlen(psz)));
  return *this;
}

CString& CString::operator=(const CString& other) {
  if (this != &other) Assign(other.m_pszData, other.m_nLength);
  return *this;
}

CString& CString::operator=(CString&& other) noexcept {
  if (this != &other) {
    if (m_nCapacity > 0) delete[] m_pszData;
    m_pszData = other.m_pszData;
    m_nLength = other.m_nLength;
    m_nCapacity = other.m_nCapacity;
    other.m_pszData = g_emptyText;
    other.m_nLength = 0;
    other.m_nCapacity = 0;
  }
  return *this;
}

void CString::Empty() {
  m_nLength = 0;
  if (m_nCapacity > 0) m_pszData[0] = '\0';
}

LPSTR CString::GetBuffer(int nMinBufLength) {
  // Always a buffer of its own, so that the caller may write even into an empty one.
  if (nMinBufLength > m_nCapacity || m_nCapacity == 0) {
    Reserve(nMinBufLength > 15 ? nMinBufLength : 15, true);
  }
  return m_pszData;
}

void CString::ReleaseBuffer(int nNewLength) {
  if (m_nCapacity == 0) return;
  if (nNewLength < 0) nNewLength = static_cast<int>(std::strlen(m_pszData));
  if (nNewLength > m_nCapacity) nNewLength = m_nCapacity;
  m_nLength = nNewLength;
  m_pszData[m_nLength] = '\0';
}

void CString::Format(LPCSTR lpszFormat, ...) {
  // Two lists started afresh rather than one copied: a copy of a list just
  // written reads it back in wider pieces than it was stored, which stalls.
  va_list args;
  va_start(args, lpszFormat);
  const bool done = FormatFast(lpszFormat, args);
  va_end(args);
  if (done) return;
  va_start(args, lpszFormat);
  FormatSlow(lpszFormat, args);
  va_end(args);
}

void CString::FormatV(LPCSTR lpszFormat, va_list args) {
  va_list fast;
  va_copy(fast, args);
  const bool done = FormatFast(lpszFormat, fast);
  va_end(fast);
  if (!done) FormatSlow(lpszFormat, args);
}

void CString::FormatSlow(LPCSTR lpszFormat, va_list args) {
  // Into a scratch buffer first: an argument may point into this string's text.
  thread_local std::vector<char> scratch(256);
  for (;;) {
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(scratch.data(), scratch.size(), lpszFormat, copy);
    va_end(copy);
    if (n < 0) {
      Empty();
      return;
    }
    if (static_cast<std::size_t>(n) < scratch.size()) {
      Assign(scratch.data(), n);
      return;
    }
    scratch.resize(static_cast<std::size_t>(n) + 1);
  }
}

int CString::Compare(LPCSTR psz) const { return std::strcmp(m_pszData, psz ? psz : ""); }

void CString::Reserve(int nCapacity, bool keepText) {
  char* data = new char[static_cast<std::size_t>(nCapacity) + 1];
  int keep = keepText ? (m_nLength < nCapacity ? m_nLength : nCapacity) : 0;
  std::memcpy(data, m_pszData, static_cast<std::size_t>(keep));
  data[keep] = '\0';
  if (m_nCapacity > 0) delete[] m_pszData;
  m_pszData = data;
  m_nCapacity = nCapacity;
  m_nLength = keep;
}

void CString::Assign(const char* text, int length) {
  if (length > m_nCapacity) {
    // The new buffer is filled before the old one goes: text may lie in it.
    char* data = new char[static_cast<std::size_t>(length) + 1];
    std::memcpy(data, text, static_cast<std::size_t>(length));
    if (m_nCapacity > 0) delete[] m_pszData;
    m_pszData = data;
    m_nCapacity = length;
  } else if (length > 0) {
    std::memmove(m_pszData, text, static_cast<std::size_t>(length));
  }
  m_nLength = length;
  if (m_nCapacity > 0) m_pszData[length] = '\0';
}

namespace {

// "00" to "99": two digits per division.
constexpr struct DigitPairs {
  char text[200];
  constexpr DigitPairs() : text() {
    for (int i = 0; i < 100; ++i) {
      text[2 * i] = static_cast<char>('0' + i / 10);
      text[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
  }
} kDigitPairs;

int DigitCount(unsigned int value) {
  int count = 1;
  for (unsigned long long limit = 10; value >= limit; limit *= 10) ++count;
  return count;
}

// The decimal digits of value, ending just before end.
void WriteDigits(char* end, unsigned int value) {
  while (value >= 100) {
    end -= 2;
    std::memcpy(end, kDigitPairs.text + 2 * (value % 100), 2);
    value /= 100;
  }
  if (value >= 10) {
    std::memcpy(end - 2, kDigitPairs.text + 2 * value, 2);
  } else {
    end[-1] = static_cast<char>('0' + value);
  }
}

}  // namespace

// The conversions of the cell-reference hot path, written by hand: %c, %d,
// %i, %u, %s and %%, with the '-' and '0' flags and a width. Anything else
// (precision, length modifiers, other conversions, a result longer than the
// local buffer) returns false before the text is changed, and vsnprintf does
// the work.
bool CString::FormatFast(LPCSTR lpszFormat, va_list args) {
  // Into a local buffer first: a %s argument may point into this string's text.
  char local[256];
  const int length = FormatInto(local, static_cast<int>(sizeof local) - 1, lpszFormat, args);
  if (length < 0) return false;
  // Room for the usual texts at once, so that a string formatted again and
  // again keeps its buffer.
  constexpr int kMinCapacity = 63;
  if (length > m_nCapacity) Reserve(length > kMinCapacity ? length : kMinCapacity, false);
  // A short text in one fixed-size copy (the NUL written after it comes along).
  if (length < 16 && m_nCapacity >= 16)
    std::memcpy(m_pszData, local, 16);
  else
    std::memcpy(m_pszData, local, static_cast<std::size_t>(length));
  m_pszData[length] = '\0';
  m_nLength = length;
  return true;
}

int CString::FormatInto(char* out, int capacity, LPCSTR lpszFormat, va_list args) {
  char* o = out;
  char* const end = out + capacity;
  // text padded to width; false when it does not fit.
  auto put = [&](const char* text, int length, int width, bool left) {
    const int padding = width > length ? width - length : 0;
    if (end - o < length + padding) return false;
    if (!left) {
      std::memset(o, ' ', static_cast<std::size_t>(padding));
      o += padding;
    }
    std::memcpy(o, text, static_cast<std::size_t>(length));
    o += length;
    if (left) {
      std::memset(o, ' ', static_cast<std::size_t>(padding));
      o += padding;
    }
    return true;
  };
  for (const char* p = lpszFormat;;) {
    const char c = *p++;
    if (c != '%') {
      if (c == '\0') break;
      if (o == end) return -1;
      *o++ = c;
      continue;
    }
    // The plain %c and %d of cell references, without flags or width.
    if (*p == 'c') {
      ++p;
      if (o == end) return -1;
      *o++ = static_cast<char>(va_arg(args, int));
      continue;
    }
    if (*p == 'd') {
      ++p;
      const int value = va_arg(args, int);
      const unsigned int magnitude = value < 0 ? 0u - static_cast<unsigned int>(value) : static_cast<unsigned int>(value);
      const int digits = DigitCount(magnitude);
      if (end - o < digits + 1) return -1;
      if (value < 0) *o++ = '-';
      o += digits;
      WriteDigits(o, magnitude);
      continue;
    }
    bool left = false;
    bool zero = false;
    for (;; ++p) {
      if (*p == '-') left = true;
      else if (*p == '0') zero = true;
      else break;
    }
    int width = 0;
    while (*p >= '0' && *p <= '9') {
      width = width * 10 + (*p++ - '0');
      if (width > capacity) return -1;
    }
    const char conversion = *p++;
    switch (conversion) {
      case '%':
        if (width != 0 || left || zero || o == end) return -1;
        *o++ = '%';
        break;
      case 'c': {
        if (zero) return -1;
        if (width == 0 && o != end) {
          *o++ = static_cast<char>(va_arg(args, int));
          break;
        }
        const char character = static_cast<char>(va_arg(args, int));
        if (!put(&character, 1, width, left)) return -1;
        break;
      }
      case 's': {
        const char* s = va_arg(args, const char*);
        if (s == nullptr) s = "(null)";
        if (zero || !put(s, static_cast<int>(std::strlen(s)), width, left)) return -1;
        break;
      }
      case 'd':
      case 'i':
      case 'u': {
        bool negative = false;
        unsigned int magnitude;
        if (conversion == 'u') {
          magnitude = va_arg(args, unsigned int);
        } else {
          const int value = va_arg(args, int);
          negative = value < 0;
          magnitude = negative ? 0u - static_cast<unsigned int>(value) : static_cast<unsigned int>(value);
        }
        const int digits = DigitCount(magnitude);
        const int length = digits + (negative ? 1 : 0);
        const int padding = width > length ? width - length : 0;
        if (end - o < length + padding) return -1;
        // Zeros go between the sign and the digits; '-' overrides '0'.
        if (!left && !zero) {
          std::memset(o, ' ', static_cast<std::size_t>(padding));
          o += padding;
        }
        if (negative) *o++ = '-';
        if (zero && !left) {
          std::memset(o, '0', static_cast<std::size_t>(padding));
          o += padding;
        }
        WriteDigits(o + digits, magnitude);
        o += digits;
        if (left) {
          std::memset(o, ' ', static_cast<std::size_t>(padding));
          o += padding;
        }
        break;
      }
      default:
        return -1;
    }
  }
  *o = '\0';
  return static_cast<int>(o - out);
}

bool operator==(const CString& a, const CString& b) {
  return a.GetLength() == b.GetLength() && std::strcmp(a, b) == 0;
}

bool operator==(const CString& a, LPCSTR b) { return a.Compare(b) == 0; }
