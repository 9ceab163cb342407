// What the application views tell of an application, gathered in one place:
// the workbook shown, its first sheet, the selection there and what the
// Automation calls did to cells.
#pragma once

#include <optional>
#include <string>

#include "platform/spreadsheet/CellReference.h"
#include "platform/spreadsheet/SpreadsheetApplication.h"

namespace platform::spreadsheet {

struct ApplicationStatus {
  std::string workbookName;               // the active workbook's file name (UTF-8); empty while none is open
  Worksheet* sheet = nullptr;             // that workbook's first sheet, the one the views show
  std::optional<CellPosition> selection;  // the selected cell of that sheet
  SpreadsheetApplication::Activity activity;
};

ApplicationStatus StatusOf(SpreadsheetApplication& application);

// "C" for column 3, "AA" for 27.
std::string ColumnLetters(std::uint32_t column);
// "C4000".
std::string ReferenceText(CellPosition position);

}  // namespace platform::spreadsheet
