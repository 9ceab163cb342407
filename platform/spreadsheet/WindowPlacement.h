// Where the spreadsheet application's window goes on the screen: beside the
// program's shown dialog rather than over it, within the work area of the
// dialog's screen. Rectangles are in screen pixels, as windows' outer edges.
#pragma once

#include "platform/win32/Types.h"

namespace platform::spreadsheet {

// Where a window of the preferred size goes beside the window `beside`
// within the work area: right of it, else left, below or above, whichever
// side has the most room, shrunk to that room down to a least size (and
// only then over it). Without a window to go beside, centred.
RECT PlaceBeside(const RECT* beside, const RECT& workArea, int preferredWidth, int preferredHeight);

// The application's window beside the dialog (nullptr for none): wide
// enough for the template's columns A to H, as tall as the dialog and at
// least a page of rows.
RECT PlaceSheetWindow(const RECT* dialog, const RECT& workArea);

}  // namespace platform::spreadsheet
