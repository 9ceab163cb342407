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

// The conversions of the cell-reference hot path, written straight into the
// buffer: %c, %d, %i, %u, %s and %%, with the '-' and '0' flags and a width.
// Anything else (precision, length modifiers, other conversions, a %s
// argument inside this string's own text) returns false before the text is
// changed, and vsnprintf does the work.
bool CString::FormatFast(LPCSTR lpszFormat, va_list args) {
  struct Piece {
    const char* text;
    int length;
    int width;
    bool left;
    char pad;
    char number[12];
  };
  // Parse and fetch every argument first, so nothing is written unless the
  // whole format is ours.
  Piece pieces[16];
  int count = 0;
  int total = 0;
  const char* p = lpszFormat;
  while (*p != '\0') {
    if (count == 16) return false;
    Piece& piece = pieces[count++];
    piece = Piece{p, 0, 0, false, ' ', {}};
    if (*p != '%') {
      const char* start = p;
      while (*p != '\0' && *p != '%') ++p;
      piece.length = static_cast<int>(p - start);
      total += piece.length;
      continue;
    }
    ++p;
    bool zero = false;
    for (;; ++p) {
      if (*p == '-') piece.left = true;
      else if (*p == '0') zero = true;
      else break;
    }
    while (*p >= '0' && *p <= '9') {
      piece.width = piece.width * 10 + (*p - '0');
      if (piece.width > 4096) return false;
      ++p;
    }
    char conversion = *p++;
    switch (conversion) {
      case '%':
        if (piece.width != 0 || piece.left || zero) return false;
        piece.text = "%";
        piece.length = 1;
        break;
      case 'c':
        if (zero) return false;
        piece.number[0] = static_cast<char>(va_arg(args, int));
        piece.text = piece.number;
        piece.length = 1;
        break;
      case 's': {
        if (zero) return false;
        const char* s = va_arg(args, const char*);
        if (s == nullptr) s = "(null)";
        if (m_nCapacity > 0 && s >= m_pszData && s <= m_pszData + m_nCapacity) return false;
        piece.text = s;
        piece.length = static_cast<int>(std::strlen(s));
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
          int value = va_arg(args, int);
          negative = value < 0;
          magnitude = negative ? 0u - static_cast<unsigned int>(value) : static_cast<unsigned int>(value);
        }
        char* end = piece.number + sizeof piece.number;
        char* digit = end;
        do {
          *--digit = static_cast<char>('0' + magnitude % 10);
          magnitude /= 10;
        } while (magnitude != 0);
        if (zero && !piece.left) {
          piece.pad = '0';
          // Zeros go between the sign and the digits.
          int digits = static_cast<int>(end - digit) + (negative ? 1 : 0);
          while (digits < piece.width && digit > piece.number + 1) {
            *--digit = '0';
            ++digits;
          }
          if (digits < piece.width) return false;
        }
        if (negative) *--digit = '-';
        piece.text = digit;
        piece.length = static_cast<int>(end - digit);
        break;
      }
      default:
        return false;
    }
    total += piece.length > piece.width ? piece.length : piece.width;
  }
  if (total > m_nCapacity) Reserve(total > 2 * m_nCapacity ? total : 2 * m_nCapacity, false);
  char* out = m_pszData;
  for (int i = 0; i < count; ++i) {
    const Piece& piece = pieces[i];
    int padding = piece.width > piece.length ? piece.width - piece.length : 0;
    if (!piece.left) {
      std::memset(out, ' ', static_cast<std::size_t>(padding));
      out += padding;
    }
    std::memcpy(out, piece.text, static_cast<std::size_t>(piece.length));
    out += piece.length;
    if (piece.left) {
      std::memset(out, ' ', static_cast<std::size_t>(padding));
      out += padding;
    }
  }
  m_nLength = total;
  m_pszData[total] = '\0';
  return true;
}

bool operator==(const CString& a, const CString& b) {
  return a.GetLength() == b.GetLength() && std::strcmp(a, b) == 0;
}

bool operator==(const CString& a, LPCSTR b) { return a.Compare(b) == 0; }
