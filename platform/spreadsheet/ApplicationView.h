// What a visible spreadsheet application shows of itself. The application
// itself draws nothing: while it is visible it holds a view, made by the
// process's application views, and hands it the application whenever a
// frame is due. The renderer in use installs the views: platform/fltk's
// renderer a window of the sheet, the scripted user of platform/headless a
// progress line on a terminal. With no views installed (the default) a
// visible application shows nothing, as before.
//
// When frames are due: at once when the application is made visible, when a
// workbook is opened and before the application quits; in between at most
// kFramesPerSecond times a second while Automation calls arrive. Each call
// only counts down; the clock is read once every kCallsPerCheck calls, so
// the calls' own cost stays a decrement and a branch.
#pragma once

#include <memory>

namespace platform::spreadsheet {

class SpreadsheetApplication;

class ApplicationView {
 public:
  virtual ~ApplicationView() = default;  // closes what the view shows
  // A frame: show the application as it stands now. The view reads the
  // application's workbooks, sheets and Activity, never changes them, and
  // keeps no reference into them past the call.
  virtual void Show(SpreadsheetApplication& application) = 0;
};

class ApplicationViews {
 public:
  virtual ~ApplicationViews() = default;
  // A view for an application that has just been made visible; nullptr for none.
  virtual std::unique_ptr<ApplicationView> Open() = 0;
};

inline constexpr int kFramesPerSecond = 20;
inline constexpr unsigned kCallsPerCheck = 512;

// The process-wide views, not owned; nullptr (the default) for none. Returns
// the views set before. Applications made visible from then on use them; one
// already visible keeps its view.
ApplicationViews* SetApplicationViews(ApplicationViews* views);
ApplicationViews* GetApplicationViews();

}  // namespace platform::spreadsheet
