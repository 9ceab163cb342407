// Where the spreadsheet application's window goes on the screen: beside the
// program's shown dialog rather than over it, within the work area of the
// dialog's screen. Rectangles are in screen pixels, as windows' outer edges.
#pragma once

#include "platform/win32/Types.h"

namespace platform::spreadsheet {

struct WindowExtent {
  int width, height;
};

// Where a window goes beside the window `beside` within the work area: on
// the side (right, left, below or above) where the most of its preferred
// size fits, shrunk to the room on that side down to its least size; where
// not even that fits beside, at the least size against the work area's edge,
// over the part of `beside` on that side. Always wholly in the work area (a
// work area smaller than a size gives all of it). Without a window to go
// beside, centred at the preferred size.
RECT PlaceBeside(const RECT* beside, const RECT& workArea, WindowExtent preferred, WindowExtent least);

// The application's window beside the dialog (nullptr for none): wide
// enough for the template's columns A to H, as tall as the dialog and at
// least a page of rows; at the least, columns A to D and a dozen rows.
RECT PlaceSheetWindow(const RECT* dialog, const RECT& workArea);

}  // namespace platform::spreadsheet
