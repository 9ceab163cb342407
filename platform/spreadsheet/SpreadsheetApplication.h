// One running spreadsheet application: its open workbooks and its lifetime.
// Every Automation object of the application holds a count on it, so the model
// lives until the last of them is released. After Quit the application has
// ended: its objects can still be counted and queried for their interfaces,
// as a proxy can, but answer every Automation call RPC_E_DISCONNECTED.
//
// While visible it shows itself through a view (platform/spreadsheet/
// ApplicationView.h); Quit closes the view after the save.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/com/HResult.h"
#include "platform/spreadsheet/ApplicationView.h"
#include "platform/spreadsheet/Workbook.h"

namespace platform::spreadsheet {

class ApplicationObject;

class SpreadsheetApplication {
 public:
  static SpreadsheetApplication* Start();  // holds one count, the caller's
  void AddRef() { ++references_; }
  void Release() {
    if (--references_ == 0) End();
  }

  bool Ended() const { return ended_; }
  bool Visible() const { return visible_; }
  // Made visible, the application opens a view from the process's
  // application views and shows its first frame; hidden, it closes the view.
  void SetVisible(bool visible);

  // What the Automation calls did to cells, as the views report it.
  struct Activity {
    std::uint64_t cellsWritten = 0;    // values put into cells
    std::uint32_t lastRowWritten = 0;  // the highest row a value was put into
    bool reading = false;              // a value was read since the latest was put
    // Values are being read back rather than written.
    bool Reading() const { return reading; }
  };
  const Activity& GetActivity() const { return activity_; }
  void NoteValueWritten(std::uint32_t row) {
    ++activity_.cellsWritten;
    if (row > activity_.lastRowWritten) activity_.lastRowWritten = row;
    activity_.reading = false;
  }
  void NoteValueRead() { activity_.reading = true; }

  // Every Automation call on the application's objects is counted here: a
  // decrement and a branch. Once every kCallsPerCheck calls it answers true,
  // and the caller then calls CheckFrame for a look at the clock for the
  // view's next frame.
  // Pays: see doc/performance.md (frame countdown).
  bool CountCall() { return --callsUntilCheck_ == 0; }
  void CheckFrame();

  // Opens the workbook file at the POSIX path and makes it the active one; a
  // workbook already open from that file is made active again, not reread.
  // On failure nothing is opened.
  HRESULT Open(const std::string& path, Workbook*& workbook);
  std::size_t WorkbookCount() const { return workbooks_.size(); }
  Workbook* ActiveWorkbook() { return active_; }
  // The active sheet of the active workbook; nullptr while none is open.
  Worksheet* ActiveSheet();

  // Saves every workbook changed since it was opened, then ends. The first
  // failing save's result is returned; the application ends all the same.
  HRESULT Quit();

  // The application object that answers Workbook.Application, while one exists.
  ApplicationObject* applicationObject = nullptr;

 private:
  SpreadsheetApplication() = default;
  ~SpreadsheetApplication() = default;
  void End();  // deletes the application, out of the way of the counting
  void ShowFrame();
  // The view goes, and with it the countdown to the next frame.
  void CloseView();

  // Without a view the countdown runs from the largest count: a check every
  // four billion calls finds nothing to do.
  static constexpr std::uint32_t kNoView = UINT32_MAX;

  unsigned long references_ = 1;
  bool ended_ = false;
  std::vector<std::unique_ptr<Workbook>> workbooks_;
  Workbook* active_ = nullptr;
  bool visible_ = false;
  Activity activity_;
  std::unique_ptr<ApplicationView> view_;
  std::uint32_t callsUntilCheck_ = kNoView;
  std::chrono::steady_clock::time_point nextFrame_{};
};

}  // namespace platform::spreadsheet
