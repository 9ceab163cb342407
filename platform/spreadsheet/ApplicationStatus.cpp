#include "platform/spreadsheet/ApplicationStatus.h"

#include "platform/spreadsheet/NativePath.h"

namespace platform::spreadsheet {

ApplicationStatus StatusOf(SpreadsheetApplication& application) {
  ApplicationStatus status;
  status.activity = application.GetActivity();
  Workbook* workbook = application.ActiveWorkbook();
  if (!workbook) return status;
  status.workbookName = NativeFileName(workbook->Path());
  if (workbook->SheetCount() == 0) return status;
  status.sheet = &workbook->Sheet(0);
  status.selection = status.sheet->Selection();
  return status;
}

std::string ColumnLetters(std::uint32_t column) {
  char letters[4];
  return std::string(letters, FormatColumnLetters(column, letters));
}

std::string ReferenceText(CellPosition position) {
  char text[16];
  FormatCellReference(position, text);
  return text;
}

}  // namespace platform::spreadsheet
