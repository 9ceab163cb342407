// The Windows dialog mode's view of a visible spreadsheet application: its
// own window (platform/gdi/SheetWindow.h), opened beside the program's shown
// dialog (platform/spreadsheet/WindowPlacement.h) rather than over it,
// updated and painted at each frame the application gives it, and destroyed
// when the application quits. At each frame the thread's other windows are
// pumped as busy windows (platform/gdi/BusyWindows.h): a conversion runs
// inside a dialog handler on the one user-interface thread, so the
// application's frames are the only moments in it at which messages are
// taken at all.
//
// To install: an object of it that lives as long as the dialogs do, given to
// platform::spreadsheet::SetApplicationViews, and the views returned put back
// when it goes:
//   platform::gdi::SheetWindowViews views;
//   auto* before = platform::spreadsheet::SetApplicationViews(&views);
//   ... the dialogs ...
//   platform::spreadsheet::SetApplicationViews(before);
// Views are called on the thread whose Automation calls make the frames, the
// dialogs' thread.
#pragma once

#include <memory>

#include "platform/spreadsheet/ApplicationView.h"

namespace platform::gdi {

class SheetWindowViews : public spreadsheet::ApplicationViews {
 public:
  std::unique_ptr<spreadsheet::ApplicationView> Open() override;
};

}  // namespace platform::gdi
