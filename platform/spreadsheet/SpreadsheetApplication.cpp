#include "platform/spreadsheet/SpreadsheetApplication.h"

#include "platform/spreadsheet/PackageFile.h"

namespace platform::spreadsheet {

SpreadsheetApplication* SpreadsheetApplication::Start() { return new SpreadsheetApplication(); }

void SpreadsheetApplication::End() { delete this; }

void SpreadsheetApplication::CloseView() {
  view_.reset();
  callsUntilCheck_ = kNoView;
}

void SpreadsheetApplication::SetVisible(bool visible) {
  visible_ = visible;
  if (!visible) {
    CloseView();
    return;
  }
  if (view_ || ended_) return;
  if (ApplicationViews* views = GetApplicationViews()) view_ = views->Open();
  ShowFrame();
}

void SpreadsheetApplication::CheckFrame() {
  if (!view_) {
    callsUntilCheck_ = kNoView;
    return;
  }
  callsUntilCheck_ = kCallsPerCheck;
  if (std::chrono::steady_clock::now() >= nextFrame_) ShowFrame();
}

void SpreadsheetApplication::ShowFrame() {
  if (!view_) return;
  // The next frame is due one interval after this one has been shown, so a
  // slow frame does not make the next follow at once.
  view_->Show(*this);
  nextFrame_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(1000 / kFramesPerSecond);
  callsUntilCheck_ = kCallsPerCheck;
}

HRESULT SpreadsheetApplication::Open(const std::string& path, Workbook*& workbook) {
  workbook = nullptr;
  // Two names of one file open the same workbook.
  for (const auto& open : workbooks_) {
    if (SameFile(open->Path(), path)) {
      active_ = workbook = open.get();
      return S_OK;
    }
  }
  // A save of this file that was killed left its temporary file; a save now
  // would reuse it, but a workbook that is never saved would leave it behind.
  RemoveTemporarySave(path);
  std::unique_ptr<Workbook> opened;
  HRESULT result = Workbook::Open(path, opened);
  if (FAILED(result)) return result;
  workbooks_.push_back(std::move(opened));
  active_ = workbook = workbooks_.back().get();
  ShowFrame();
  return S_OK;
}

Worksheet* SpreadsheetApplication::ActiveSheet() { return active_ ? &active_->Sheet(active_->ActiveSheet()) : nullptr; }

HRESULT SpreadsheetApplication::Quit() {
  ShowFrame();  // the last cells, shown while the workbook is saved
  HRESULT result = S_OK;
  for (const auto& workbook : workbooks_) {
    if (!workbook->Changed()) continue;
    HRESULT saved = workbook->Save();
    if (FAILED(saved) && SUCCEEDED(result)) result = saved;
  }
  ended_ = true;
  CloseView();
  return result;
}

}  // namespace platform::spreadsheet
