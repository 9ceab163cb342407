#include "platform/gdi/SheetWindowViews.h"

#include <windows.h>

#include "platform/gdi/BusyWindows.h"
#include "platform/gdi/SheetWindow.h"
#include "platform/spreadsheet/ApplicationStatus.h"
#include "platform/spreadsheet/WindowPlacement.h"

namespace platform::gdi {

namespace {

BOOL CALLBACK FirstShown(HWND window, LPARAM found) {
  if (!IsWindowVisible(window) || SheetWindow::FromHandle(window) != nullptr) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

// The program's shown dialog: the thread's active window, else its first
// shown top-level one; nullptr for none.
HWND ShownDialog() {
  HWND active = GetActiveWindow();
  if (active != nullptr && IsWindowVisible(active) && SheetWindow::FromHandle(active) == nullptr) return active;
  HWND found = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FirstShown, reinterpret_cast<LPARAM>(&found));
  return found;
}

// The work area of the screen that holds the window (the primary one for none).
RECT WorkAreaOf(HWND window) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor)) return monitor.rcWork;
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  return work;
}

class SheetView final : public spreadsheet::ApplicationView {
 public:
  ~SheetView() override {
    busy_.reset();  // before the window goes, so that the cursor is that of the window left under it
    window_.reset();
  }

  void Show(spreadsheet::SpreadsheetApplication& application) override {
    if (!window_ && !opened_) Open();
    if (!window_) return;
    window_->Take(spreadsheet::StatusOf(application));
    UpdateWindow(window_->Handle());  // painted before anything else runs in the pump
    busy_->Pump();
  }

 private:
  void Open() {
    opened_ = true;  // once: a window the system refused is not asked for at every frame
    HWND dialog = ShownDialog();
    RECT place{};
    if (dialog != nullptr) {
      RECT beside{};
      GetWindowRect(dialog, &beside);
      place = spreadsheet::PlaceSheetWindow(&beside, WorkAreaOf(dialog));
    } else {
      place = spreadsheet::PlaceSheetWindow(nullptr, WorkAreaOf(nullptr));
    }
    window_ = SheetWindow::Create(place);
    if (window_) busy_ = std::make_unique<BusyWindows>(window_->Handle());
  }

  bool opened_ = false;
  std::unique_ptr<SheetWindow> window_;
  std::unique_ptr<BusyWindows> busy_;
};

}  // namespace

std::unique_ptr<spreadsheet::ApplicationView> SheetWindowViews::Open() { return std::make_unique<SheetView>(); }

}  // namespace platform::gdi
