// How the classic (unthemed) Windows controls look, for the FLTK widgets:
// system colours, the dialog font and the 3-D edges (the texts as drawn:
// platform/render/DisplayText.h).
#pragma once

#include <FL/Enumerations.H>

#include "platform/win32/Types.h"

namespace platform::look {

// The system colours of the Windows 10 palette (COLOR_3DFACE ... COLOR_HIGHLIGHT).
constexpr Fl_Color kFace = 0xF0F0F000;          // COLOR_3DFACE 240,240,240
constexpr Fl_Color kHighlight3d = 0xFFFFFF00;   // COLOR_3DHIGHLIGHT
constexpr Fl_Color kLight3d = 0xE3E3E300;       // COLOR_3DLIGHT 227,227,227
constexpr Fl_Color kShadow3d = 0xA0A0A000;      // COLOR_3DSHADOW 160,160,160
constexpr Fl_Color kDarkShadow3d = 0x69696900;  // COLOR_3DDKSHADOW 105,105,105
constexpr Fl_Color kWindowFrame = 0x64646400;   // COLOR_WINDOWFRAME 100,100,100
constexpr Fl_Color kWindow = 0xFFFFFF00;        // COLOR_WINDOW
constexpr Fl_Color kText = 0x00000000;          // COLOR_WINDOWTEXT, COLOR_BTNTEXT
constexpr Fl_Color kGrayText = 0x6D6D6D00;      // COLOR_GRAYTEXT 109,109,109
constexpr Fl_Color kSelection = 0x0078D700;     // COLOR_HIGHLIGHT 0,120,215

// The 8-point dialog font at 96 dpi. Helvetica is the host's sans (DejaVu
// Sans on Debian), wider than the Windows dialog font: at 10 px the texts fill
// their template rectangles as the 8-point font does at 11 px.
constexpr Fl_Font kFont = FL_HELVETICA;
constexpr int kFontSize = 10;

// Width of the arrow button of a drop-down combo box (SM_CXVSCROLL).
constexpr int kComboArrowWidth = 17;

Fl_Color FromColorRef(COLORREF color);

// Two-line edges as DrawEdge draws them.
void DrawRaisedEdge(int x, int y, int w, int h);  // EDGE_RAISED (push buttons)
void DrawSunkenEdge(int x, int y, int w, int h);  // EDGE_SUNKEN (combo fields)
void DrawEtchedEdge(int x, int y, int w, int h);  // EDGE_ETCHED (group boxes)
// One-line sunken border (BDR_SUNKENOUTER: status bar panes, SS_SUNKEN).
void DrawThinSunkenEdge(int x, int y, int w, int h);
// The dotted focus rectangle (DrawFocusRect).
void DrawFocusRect(int x, int y, int w, int h);

}  // namespace platform::look
