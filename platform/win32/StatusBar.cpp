/*
 * Implements the status bar class as a message procedure over a StatusBarData attached to the
 * window object. Messages change the parts and the colour, and the two getters read the same state
 * by handle, with defaults when the handle has no such data. Nothing is drawn here.
 */
#include "platform/win32/StatusBar.h"

#include <cstdio>
#include <cstdlib>

#include "platform/win32/Window.h"
#include "platform/win32/WindowObject.h"

namespace platform {
namespace {

// A status bar's own data.
struct StatusBarData : detail::WindowData {
  // One part up to the right border, so part 0 takes text even before SB_SETPARTS.
  std::vector<StatusBarPart> parts{StatusBarPart{-1, std::string(), 0}};
  COLORREF bkColor = CLR_DEFAULT;
};

// A status bar lies along the bottom of its parent's client area, the full width.
void AlignToParent(detail::WindowObject& bar) {
  RECT parent;
  if (!GetClientRect(bar.parent, &parent)) return;
  // In a parent client area of 300 x 200 the bar runs from (0, 180) to (300, 200).
  bar.rect = RECT{0, parent.bottom - kStatusBarHeight, parent.right, parent.bottom};
}

LRESULT StatusBarProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  detail::WindowObject* w = detail::FindWindowObject(hWnd);
  StatusBarData* data = detail::ClassData<StatusBarData>(w);
  if (w == nullptr || data == nullptr) return 0;
  StatusBarData& s = *data;
  switch (msg) {
    case WM_CREATE:
      AlignToParent(*w);
      return 0;
    case SB_SETPARTS: {
      int count = static_cast<int>(wParam);
      if (count < 1 || count > 256 || lParam == 0) return FALSE;
      const int* rights = reinterpret_cast<const int*>(lParam);
      // Parts that remain keep their text and type; added ones start empty, and parts beyond the
      // new count are lost with their text.
      s.parts.resize(static_cast<std::size_t>(count), StatusBarPart{-1, std::string(), 0});
      for (int i = 0; i < count; ++i) s.parts[static_cast<std::size_t>(i)].right = rights[i];
      return TRUE;
    }
    case SB_GETPARTS: {
      int* rights = reinterpret_cast<int*>(lParam);
      for (std::size_t i = 0; rights != nullptr && i < s.parts.size() && i < wParam; ++i) {
        rights[i] = s.parts[i].right;
      }
      // The full number of parts, even when wParam asked for fewer or the array is null, so a
      // caller can ask for the count first.
      return static_cast<LRESULT>(s.parts.size());
    }
    case SB_SETTEXTA: {
      // wParam 0x0102 addresses part 2 with drawing type 0x0100.
      std::size_t part = wParam & 0xFF;
      if (part == 0xFF) {
        std::fprintf(stderr, "SB_SETTEXTA: simple mode is not supported\n");
        std::abort();
      }
      if (part >= s.parts.size()) return FALSE;
      // A null text clears the part.
      s.parts[part].text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
      s.parts[part].type = static_cast<UINT>(wParam & 0xFF00);
      return TRUE;
    }
    case SB_GETTEXTA:
    case SB_GETTEXTLENGTHA: {
      std::size_t part = wParam & 0xFF;
      if (part >= s.parts.size()) return 0;
      const StatusBarPart& p = s.parts[part];
      if (msg == SB_GETTEXTA && lParam != 0) {
        // The caller's buffer is as long as SB_GETTEXTLENGTHA said, plus the NUL.
        detail::CopyTextOut(p.text, reinterpret_cast<LPSTR>(lParam), p.text.size() + 1);
      }
      // Length in the low word, type in the high word: "Ready" with SBT_POPOUT gives 0x02000005.
      return MAKELONG(p.text.size(), p.type);
    }
    case SB_SETBKCOLOR: {
      COLORREF previous = s.bkColor;
      s.bkColor = static_cast<COLORREF>(lParam);
      return static_cast<LRESULT>(previous);
    }
    case WM_SIZE:
      // The size in the message is not used; the parent's client area decides.
      AlignToParent(*w);
      return 0;
    default:
      return DefWindowProcA(hWnd, msg, wParam, lParam);
  }
}

}  // namespace

COLORREF GetStatusBarBkColor(HWND statusBar) {
  StatusBarData* s = detail::FindClassData<StatusBarData>(statusBar);
  return s ? s->bkColor : CLR_DEFAULT;
}

std::vector<StatusBarPart> GetStatusBarParts(HWND statusBar) {
  StatusBarData* s = detail::FindClassData<StatusBarData>(statusBar);
  return s ? s->parts : std::vector<StatusBarPart>();
}

namespace detail {

// The data type made here must be the one StatusBarProc and the getters ask for.
const WindowClass kStatusBarClass{"msctls_statusbar32", &StatusBarProc, &MakeWindowData<StatusBarData>};

}  // namespace detail
}  // namespace platform
