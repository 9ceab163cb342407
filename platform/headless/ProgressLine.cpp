#include "platform/headless/ProgressLine.h"

#include "platform/headless/Terminal.h"

namespace platform {
namespace {

// Erases from the cursor to the end of the line (ECMA-48 EL).
constexpr const char* kEraseLine = "\033[K";

// The text cut to fit one line of the terminal less its last column, so
// that it never wraps (a wrapped line could not be rewritten in place).
std::string FittedToTerminal(const std::string& text) {
  const int width = StderrColumns();
  if (width < 2) return text;
  const std::size_t columns = std::size_t(width) - 1u;
  std::size_t shown = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;  // inside a UTF-8 sequence
    if (shown == columns) return text.substr(0, i);
    ++shown;
  }
  return text;
}

class ProgressLine final : public spreadsheet::ApplicationView {
 public:
  ~ProgressLine() override {
    if (!shown_.empty()) WriteToStderr(std::string("\r") + kEraseLine);
  }

  void Show(spreadsheet::SpreadsheetApplication& application) override {
    const std::string text = FittedToTerminal(ProgressLineText(spreadsheet::StatusOf(application)));
    if (text == shown_) return;
    WriteToStderr("\r" + text + kEraseLine);
    shown_ = text;
  }

 private:
  std::string shown_;  // what the line shows now
};

}  // namespace

std::unique_ptr<spreadsheet::ApplicationView> ProgressLineViews::Open() {
  if (!StderrIsTerminal()) return nullptr;
  return std::make_unique<ProgressLine>();
}

std::string ProgressLineText(const spreadsheet::ApplicationStatus& status) {
  if (status.workbookName.empty()) return "";
  const std::uint32_t rows = status.activity.lastRowWritten;
  std::string text = status.workbookName + ": " + std::to_string(rows) + (rows == 1 ? " row" : " rows");
  if (status.activity.Reading() && status.selection) {
    text += " \u00B7 checking " + spreadsheet::ColumnLetters(status.selection->column) + ": row " +
            std::to_string(status.selection->row) + " of " + std::to_string(rows);
  }
  return text;
}

}  // namespace platform
