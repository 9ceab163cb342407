#include "platform/fltk/WindowsLook.h"

#include <FL/fl_draw.H>

namespace platform::look {

Fl_Color FromColorRef(COLORREF color) {
  // COLORREF is 0x00BBGGRR.
  return fl_rgb_color(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

namespace {

// One rectangle outline: top and left lines in one colour, bottom and right in another.
void DrawBevel(int x, int y, int w, int h, Fl_Color topLeft, Fl_Color bottomRight) {
  if (w <= 0 || h <= 0) return;
  fl_color(topLeft);
  fl_xyline(x, y, x + w - 2);
  fl_yxline(x, y, y + h - 2);
  fl_color(bottomRight);
  fl_xyline(x, y + h - 1, x + w - 1);
  fl_yxline(x + w - 1, y, y + h - 1);
}

}  // namespace

void DrawRaisedEdge(int x, int y, int w, int h) {
  DrawBevel(x, y, w, h, kHighlight3d, kDarkShadow3d);
  DrawBevel(x + 1, y + 1, w - 2, h - 2, kLight3d, kShadow3d);
}

void DrawSunkenEdge(int x, int y, int w, int h) {
  DrawBevel(x, y, w, h, kShadow3d, kHighlight3d);
  DrawBevel(x + 1, y + 1, w - 2, h - 2, kDarkShadow3d, kLight3d);
}

void DrawEtchedEdge(int x, int y, int w, int h) {
  // A shadow outline with a highlight outline one pixel to the lower right.
  fl_color(kHighlight3d);
  fl_rect(x + 1, y + 1, w - 1, h - 1);
  fl_color(kShadow3d);
  fl_rect(x, y, w - 1, h - 1);
}

void DrawThinSunkenEdge(int x, int y, int w, int h) { DrawBevel(x, y, w, h, kShadow3d, kHighlight3d); }

void DrawFocusRect(int x, int y, int w, int h) {
  fl_color(kText);
  for (int i = x; i < x + w; i += 2) {
    fl_point(i, y);
    fl_point(i, y + h - 1);
  }
  for (int j = y; j < y + h; j += 2) {
    fl_point(x, j);
    fl_point(x + w - 1, j);
  }
}

}  // namespace platform::look
