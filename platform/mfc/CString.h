// The framework's string: a growable NUL-terminated 8-bit text. Format
// rewrites it in place, reusing the buffer when the text fits, with the
// C library's printf conversions.
#pragma once

#include <cstdarg>

#include "platform/win32/Types.h"

class CString {
 public:
  CString();
  CString(LPCSTR psz);  // NOLINT: implicit, as in MFC
  CString(const CString& other);
  CString(CString&& other) noexcept;
  ~CString();

  CString& operator=(LPCSTR psz);
  CString& operator=(const CString& other);
  CString& operator=(CString&& other) noexcept;

  operator LPCSTR() const { return m_pszData; }  // NOLINT: implicit, as in MFC
  int GetLength() const { return m_nLength; }
  int GetAllocLength() const { return m_nCapacity; }  // characters the buffer holds, NUL excluded
  BOOL IsEmpty() const { return m_nLength == 0; }
  void Empty();

  // A writable buffer of at least nMinBufLength characters plus the NUL,
  // holding the current text; ReleaseBuffer ends the writing and sets the
  // length (-1: up to the first NUL).
  LPSTR GetBuffer(int nMinBufLength);
  void ReleaseBuffer(int nNewLength = -1);
  void ReleaseBufferSetLength(int nNewLength);  // ReleaseBuffer of a length known, 0 or more

  void Format(LPCSTR lpszFormat, ...) __attribute__((format(printf, 2, 3)));
  void FormatV(LPCSTR lpszFormat, va_list args);

  // strcmp order.
  int Compare(LPCSTR psz) const;

 private:
  // A buffer of its own for nCapacity characters, keeping what of the text fits.
  void Reserve(int nCapacity);
  void Assign(const char* text, int length);

  char* m_pszData;  // never null; the shared empty text while m_nCapacity is 0
  int m_nLength;
  int m_nCapacity;  // characters, NUL excluded
};

bool operator==(const CString& a, const CString& b);
bool operator==(const CString& a, LPCSTR b);
