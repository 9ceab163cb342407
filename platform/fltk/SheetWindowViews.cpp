#include "platform/fltk/SheetWindowViews.h"

#include <FL/Fl.H>

#include "platform/fltk/BusyWindows.h"
#include "platform/fltk/SheetWindow.h"
#include "platform/spreadsheet/ApplicationStatus.h"
#include "platform/spreadsheet/WindowPlacement.h"

namespace platform {

namespace {

// The least frame FLTK keeps on the screen around a window it maps: a title
// bar of 20 pixels, borders of 1. The placement is of outer edges.
constexpr int kFrameTop = 20, kFrameBorder = 1;

RECT OuterEdges(const Fl_Window& window) {
  return RECT{window.x() - kFrameBorder, window.y() - kFrameTop, window.x() + window.w() + kFrameBorder,
              window.y() + window.h() + kFrameBorder};
}

RECT ClientArea(const RECT& outer) {
  return RECT{outer.left + kFrameBorder, outer.top + kFrameTop, outer.right - kFrameBorder,
              outer.bottom - kFrameBorder};
}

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
      const RECT beside = OuterEdges(*dialog);
      place = ClientArea(spreadsheet::PlaceSheetWindow(&beside, RECT{x, y, x + w, y + h}));
    } else {
      Fl::screen_work_area(x, y, w, h);
      place = ClientArea(spreadsheet::PlaceSheetWindow(nullptr, RECT{x, y, x + w, y + h}));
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

}  // namespace platform
