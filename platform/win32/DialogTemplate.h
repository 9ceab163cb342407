// Dialog templates as data: the frame and its controls in dialog units, the
// way an extended dialog template (DLGTEMPLATEEX) carries them. Resources
// register one as RT_DIALOG with a pointer to a DialogTemplate as their data.
#pragma once

#include <cstddef>

#include "platform/win32/Types.h"

namespace platform {

struct DialogItemTemplate {
  const char* className;  // "Button", "Static", "ComboBox"
  int id;                 // -1 for controls the program never addresses
  const char* text;
  short x, y, cx, cy;  // dialog units
  DWORD style;
  DWORD exStyle;
};

struct DialogTemplate {
  const char* caption;
  short x, y, cx, cy;  // dialog units; cx x cy is the client area
  DWORD style;
  DWORD exStyle;
  const char* fontFace;
  int fontPointSize;
  const DialogItemTemplate* items;
  std::size_t itemCount;
};

// Dialog base units of the 8-point dialog font at 96 dpi.
constexpr int kBaseUnitX = 6;
constexpr int kBaseUnitY = 13;

// Dialog units to pixels as MapDialogRect does it: x * 6 / 4 and y * 13 / 8,
// rounded to the nearest pixel (MulDiv).
int DialogUnitsToPixelsX(int x);
int DialogUnitsToPixelsY(int y);
RECT DialogRectToPixels(int x, int y, int cx, int cy);

// The registered RT_DIALOG template of that id, or nullptr.
const DialogTemplate* FindDialogTemplate(int id);

// Creates the dialog window ("#32770", caption and styles of the template,
// client area of the template's size in pixels) and its controls in template
// order, all hidden until shown; sends no WM_INITDIALOG. Returns its handle.
HWND CreateDialogWindows(const DialogTemplate& tmpl, HWND hWndOwner);

struct DialogFont {
  const char* face;
  int pointSize;
};
// The font of a dialog created from a template ({nullptr, 0} for other windows).
DialogFont GetDialogFont(HWND dialog);

}  // namespace platform
