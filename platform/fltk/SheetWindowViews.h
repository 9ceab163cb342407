// The FLTK renderer's view of a visible spreadsheet application: its own
// window (platform/fltk/SheetWindow.h), opened beside the program's shown
// dialog rather than over it (platform/spreadsheet/WindowPlacement.h),
// updated at each frame the application gives it, and closed when the
// application quits. At each frame the program's
// other windows are pumped as busy windows (platform/fltk/BusyWindows.h):
// the application's frames are the only moments in a conversion at which
// the display is served at all.
#pragma once

#include <memory>

#include "platform/spreadsheet/ApplicationView.h"

namespace platform {

class SheetWindowViews : public spreadsheet::ApplicationViews {
 public:
  // Needs the display open (FltkRenderer opens it).
  std::unique_ptr<spreadsheet::ApplicationView> Open() override;
};

}  // namespace platform
