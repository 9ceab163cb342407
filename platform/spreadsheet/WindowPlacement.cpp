#include "platform/spreadsheet/WindowPlacement.h"

#include <algorithm>

namespace platform::spreadsheet {

namespace {

// Between the two windows: room for a window manager's borders.
constexpr int kGap = 16;
// The row numbers and the template's columns A to H at their widths (902
// pixels), and a frame.
constexpr int kPreferredWidth = 960;
constexpr int kPreferredLeastHeight = 720;  // preferred: as tall as the dialog, at least this
// The row numbers and the template's columns A to D (482 pixels), a dozen
// rows under the column letters and over the status strip, and a frame.
constexpr WindowExtent kLeast{500, 300};

// A rectangle in ints: Windows' LONG is a long.
struct Edges {
  int left, top, right, bottom;
  explicit Edges(const RECT& r)
      : left(static_cast<int>(r.left)),
        top(static_cast<int>(r.top)),
        right(static_cast<int>(r.right)),
        bottom(static_cast<int>(r.bottom)) {}
};

}  // namespace

RECT PlaceBeside(const RECT* beside, const RECT& workArea, WindowExtent preferred, WindowExtent least) {
  const Edges work(workArea);
  const int workWidth = work.right - work.left, workHeight = work.bottom - work.top;
  const int fullWidth = std::min(preferred.width, workWidth), fullHeight = std::min(preferred.height, workHeight);
  if (beside == nullptr) {
    const int x = work.left + (workWidth - fullWidth) / 2, y = work.top + (workHeight - fullHeight) / 2;
    return RECT{x, y, x + fullWidth, y + fullHeight};
  }
  const Edges b(*beside);
  enum Side { kRight, kLeft, kBelow, kAbove };
  const int room[] = {work.right - (b.right + kGap), (b.left - kGap) - work.left, work.bottom - (b.bottom + kGap),
                      (b.top - kGap) - work.top};
  // The side on which the most of the preferred window fits.
  Side side = kRight;
  long best = -1;
  for (Side s : {kRight, kLeft, kBelow, kAbove}) {
    const bool across = s == kRight || s == kLeft;
    const long fits = across ? static_cast<long>(std::clamp(room[s], 0, fullWidth)) * fullHeight
                             : static_cast<long>(std::clamp(room[s], 0, fullHeight)) * fullWidth;
    if (fits > best) {
      best = fits;
      side = s;
    }
  }
  // Across the side, shrunk to the room there, but never below the least
  // size: then the work area's edge pushes it over the dialog.
  const bool across = side == kRight || side == kLeft;
  const int width = across ? std::max(std::min(least.width, fullWidth), std::min(room[side], fullWidth)) : fullWidth;
  const int height =
      across ? fullHeight : std::max(std::min(least.height, fullHeight), std::min(room[side], fullHeight));
  int x = 0, y = 0;
  switch (side) {
    case kRight:
      x = b.right + kGap, y = b.top;
      break;
    case kLeft:
      x = b.left - kGap - width, y = b.top;
      break;
    case kBelow:
      x = b.left, y = b.bottom + kGap;
      break;
    case kAbove:
      x = b.left, y = b.top - kGap - height;
      break;
  }
  x = std::clamp(x, work.left, work.right - width);
  y = std::clamp(y, work.top, work.bottom - height);
  return RECT{x, y, x + width, y + height};
}

RECT PlaceSheetWindow(const RECT* dialog, const RECT& work) {
  const int height =
      dialog ? std::max(static_cast<int>(dialog->bottom - dialog->top), kPreferredLeastHeight) : kPreferredLeastHeight;
  return PlaceBeside(dialog, work, WindowExtent{kPreferredWidth, height}, kLeast);
}

}  // namespace platform::spreadsheet
