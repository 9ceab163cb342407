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
    Reserve(nMinBufLength > 15 ? nMinBufLength : 15);
  }
  return m_pszData;
}

void CString::ReleaseBuffer(int nNewLength) {
  // Without a buffer of its own the text is the shared empty one, of length 0.
  ReleaseBufferSetLength(nNewLength < 0 ? static_cast<int>(std::strlen(m_pszData)) : nNewLength);
}

void CString::ReleaseBufferSetLength(int nNewLength) {
  if (m_nCapacity == 0) return;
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
  // Into a buffer of the call's own first: an argument may point into this text.
  char local[256];
  va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(local, sizeof local, lpszFormat, args);
  if (length < 0) {
    Empty();
  } else if (static_cast<std::size_t>(length) < sizeof local) {
    Assign(local, length);
  } else {
    std::vector<char> text(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(text.data(), text.size(), lpszFormat, again);
    Assign(text.data(), length);
  }
  va_end(again);
}

int CString::Compare(LPCSTR psz) const { return std::strcmp(m_pszData, psz ? psz : ""); }

void CString::Reserve(int nCapacity) {
  char* data = new char[static_cast<std::size_t>(nCapacity) + 1];
  const int keep = m_nLength < nCapacity ? m_nLength : nCapacity;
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

bool operator==(const CString& a, const CString& b) { return a.GetLength() == b.GetLength() && std::strcmp(a, b) == 0; }

bool operator==(const CString& a, LPCSTR b) { return a.Compare(b) == 0; }
