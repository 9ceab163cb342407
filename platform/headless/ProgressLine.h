// The scripted user's view of a visible spreadsheet application (the batch
// mode's): one line on standard error, rewritten in place while the
// application works and erased when it quits, so that what is printed after
// it stands as it would without it. Only while standard error is a terminal;
// otherwise nothing at all is written.
#pragma once

#include <memory>
#include <string>

#include "platform/spreadsheet/ApplicationStatus.h"
#include "platform/spreadsheet/ApplicationView.h"

namespace platform {

class ProgressLineViews : public spreadsheet::ApplicationViews {
 public:
  // A progress line on standard error, or nullptr when that is no terminal.
  std::unique_ptr<spreadsheet::ApplicationView> Open() override;
};

// The line for that status: "trains.xlsx: 10001 rows" while rows are written,
// "trains.xlsx: 10001 rows · checking C: row 4000 of 10001" while cells are
// read back (the selected cell's column and row, against the last row
// written); empty while no workbook is open.
std::string ProgressLineText(const spreadsheet::ApplicationStatus& status);

}  // namespace platform
