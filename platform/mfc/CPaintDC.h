// Device contexts: CDC wraps an HDC, CPaintDC takes one for painting a window
// (BeginPaint in the constructor, EndPaint in the destructor).
#pragma once

#include "platform/mfc/CObject.h"
#include "platform/win32/Paint.h"

class CWnd;

class CDC : public CObject {
 public:
  CDC();

  HDC m_hDC;

  HDC GetSafeHdc() const { return m_hDC; }
  BOOL DrawIcon(int x, int y, HICON hIcon);
};

class CPaintDC : public CDC {
 public:
  explicit CPaintDC(CWnd* pWnd);
  ~CPaintDC() override;
  CPaintDC(const CPaintDC&) = delete;
  CPaintDC& operator=(const CPaintDC&) = delete;

  PAINTSTRUCT m_ps;

 protected:
  HWND m_hWnd;
};
