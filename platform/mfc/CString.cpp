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
  va_list args;
  va_start(args, lpszFormat);
  FormatV(lpszFormat, args);
  va_end(args);
}

void CString::FormatV(LPCSTR lpszFormat, va_list args) {
  va_list fast;
  va_copy(fast, args);
  bool done = FormatFast(lpszFormat, fast);
  va_end(fast);
  if (done) return;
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

// The conversions of the cell-reference hot path, written by hand: %c, %d,
// %i, %u, %s and %%, with the '-' and '0' flags and a width. Anything else
// (precision, length modifiers, other conversions, a result longer than the
// room) returns false before the text is changed, and vsnprintf does the work;
// the buffer it grows then serves the next call.
bool CString::FormatFast(LPCSTR lpszFormat, va_list args) {
  // A %s argument may point into this string's own text, so such a format is
  // written into a local buffer first; any other straight into the string's
  // buffer, when that is large enough to be worth it.
  constexpr int kMinCapacity = 63;
  if (std::strchr(lpszFormat, 's') != nullptr || m_nCapacity < kMinCapacity) {
    char local[256];
    int length = FormatInto(local, static_cast<int>(sizeof local) - 1, lpszFormat, args);
    if (length < 0) return false;
    if (m_nCapacity < kMinCapacity && length <= kMinCapacity) Reserve(kMinCapacity, false);
    Assign(local, length);
    return true;
  }
  int length = FormatInto(m_pszData, m_nCapacity, lpszFormat, args);
  if (length < 0) {
    // Pieces already written are no text of ours any more.
    Empty();
    return false;
  }
  m_nLength = length;
  return true;
}

int CString::FormatInto(char* out, int capacity, LPCSTR lpszFormat, va_list args) {
  int n = 0;
  auto put = [&](const char* text, int length, int width, bool left) {
    int padding = width > length ? width - length : 0;
    if (n + length + padding > capacity) return false;
    if (!left) {
      for (int i = 0; i < padding; ++i) out[n++] = ' ';
    }
    for (int i = 0; i < length; ++i) out[n++] = text[i];
    if (left) {
      for (int i = 0; i < padding; ++i) out[n++] = ' ';
    }
    return true;
  };
  for (const char* p = lpszFormat; *p != '\0';) {
    if (*p != '%') {
      const char* start = p;
      while (*p != '\0' && *p != '%') ++p;
      if (!put(start, static_cast<int>(p - start), 0, false)) return -1;
      continue;
    }
    ++p;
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
    switch (*p++) {
      case '%':
        if (width != 0 || left || zero || !put("%", 1, 0, false)) return -1;
        break;
      case 'c': {
        char c = static_cast<char>(va_arg(args, int));
        if (zero || !put(&c, 1, width, left)) return -1;
        break;
      }
      case 's': {
        const char* s = va_arg(args, const char*);
        if (s == nullptr) s = "(null)";
        if (zero) return -1;
        if (!put(s, static_cast<int>(std::strlen(s)), width, left)) return -1;
        break;
      }
      case 'd':
      case 'i':
      case 'u': {
        bool negative = false;
        unsigned int magnitude;
        if (p[-1] == 'u') {
          magnitude = va_arg(args, unsigned int);
        } else {
          int value = va_arg(args, int);
          negative = value < 0;
          magnitude = negative ? 0u - static_cast<unsigned int>(value) : static_cast<unsigned int>(value);
        }
        char digits[16];
        char* end = digits + sizeof digits;
        char* digit = end;
        do {
          *--digit = static_cast<char>('0' + magnitude % 10);
          magnitude /= 10;
        } while (magnitude != 0);
        int length = static_cast<int>(end - digit) + (negative ? 1 : 0);
        if (zero && !left && length < width) {
          // Zeros go between the sign and the digits.
          if (n + width > capacity) return -1;
          if (negative) out[n++] = '-';
          for (; length < width; ++length) out[n++] = '0';
          if (!put(digit, static_cast<int>(end - digit), 0, false)) return -1;
          break;
        }
        if (negative) *--digit = '-';
        if (!put(digit, static_cast<int>(end - digit), width, left)) return -1;
        break;
      }
      default:
        return -1;
    }
  }
  out[n] = '\0';
  return n;
}

bool operator==(const CString& a, const CString& b) {
  return a.GetLength() == b.GetLength() && std::strcmp(a, b) == 0;
}

bool operator==(const CString& a, LPCSTR b) { return a.Compare(b) == 0; }
