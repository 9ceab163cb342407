#include "platform/fltk/SheetWindowViews.h"

#include <FL/Fl.H>

#include <algorithm>

#include "platform/fltk/BusyWindows.h"
#include "platform/fltk/SheetWindow.h"
#include "platform/spreadsheet/ApplicationStatus.h"

namespace platform {

namespace {

// Between the two windows: room for a window manager's borders.
constexpr int kGap = 16;
// The template's columns A to H at their widths, beside the row numbers.
constexpr int kPreferredWidth = 960;
constexpr int kLeastHeight = 720;  // preferred: as tall as the dialog, at least this
constexpr int kLeastSize = 200;    // shrunk to fit the room beside the dialog, never below this

class SheetView final : public spreadsheet::ApplicationView {
 public:
  ~SheetView() override {
    if (!window_) return;
    busy_.reset();
    window_->hide();
    Fl::flush();
  }

  void Show(spreadsheet::SpreadsheetApplication& application) override {
    if (!window_) OpenWindow();
    window_->Take(spreadsheet::StatusOf(application));
    Fl::flush();  // drawn before anything else runs in the pump
    busy_->Pump();
  }

 private:
  void OpenWindow() {
    // The program's dialog: the innermost shown one is the only one shown.
    Fl_Window* dialog = Fl::first_window();
    int x = 0, y = 0, w = 0, h = 0;
    RECT place{};
    if (dialog != nullptr) {
      // The work area of the dialog's screen.
      Fl::screen_work_area(x, y, w, h, dialog->x() + dialog->w() / 2, dialog->y() + dialog->h() / 2);
      const RECT beside{dialog->x(), dialog->y(), dialog->x() + dialog->w(), dialog->y() + dialog->h()};
      place = PlaceBeside(&beside, RECT{x, y, x + w, y + h}, kPreferredWidth, std::max(dialog->h(), kLeastHeight));
    } else {
      Fl::screen_work_area(x, y, w, h);
      place = PlaceBeside(nullptr, RECT{x, y, x + w, y + h}, kPreferredWidth, kLeastHeight);
    }
    window_ = std::make_unique<SheetWindow>(place.left, place.top, place.right - place.left, place.bottom - place.top);
    window_->show();
    busy_ = std::make_unique<BusyWindows>(window_.get());
  }

  std::unique_ptr<SheetWindow> window_;
  std::unique_ptr<BusyWindows> busy_;
};

}  // namespace

std::unique_ptr<spreadsheet::ApplicationView> SheetWindowViews::Open() { return std::make_unique<SheetView>(); }

RECT PlaceBeside(const RECT* beside, const RECT& work, int preferredWidth, int preferredHeight) {
  const int workWidth = work.right - work.left, workHeight = work.bottom - work.top;
  const int fullWidth = std::min(preferredWidth, workWidth), fullHeight = std::min(preferredHeight, workHeight);
  if (beside == nullptr) {
    const int x = work.left + (workWidth - fullWidth) / 2, y = work.top + (workHeight - fullHeight) / 2;
    return RECT{x, y, x + fullWidth, y + fullHeight};
  }
  const RECT& b = *beside;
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
  const bool across = side == kRight || side == kLeft;
  const int least = std::min(kLeastSize, across ? workWidth : workHeight);
  const int width = across ? std::max(least, std::min(room[side], fullWidth)) : fullWidth;
  const int height = across ? fullHeight : std::max(least, std::min(room[side], fullHeight));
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

}  // namespace platform
