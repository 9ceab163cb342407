#include "sheet/PutCell.h"

#include <cstdlib>

#include "sheet/CellAddress.h"
#include "sheet/ExcelOperations.h"

int ColumnNumber(const char* setting) { return static_cast<int>(std::strtol(setting, nullptr, 10)); }

void PutCell(const char* setting, int row, const char* text, bool bold) {
  const int column = ColumnNumber(setting);
  MakeCellAddress(column, row);
  WriteCell(CellAddress, text);
  FormatCell(CellAddress, 0, bold);
  SelectCell(row, column);
}
