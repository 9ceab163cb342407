#include "sheet/CellAddress.h"

CString CellAddress;

void MakeCellAddress(int column, int row) {
  // Outside A to FW no reference is made: CellAddress keeps the previous one.
  if (column < 1)
    return;
  if (column <= 26)
    CellAddress.Format("%c%d", 64 + column, row);
  else if (column <= 52)
    CellAddress.Format("A%c%d", column + 38, row);
  else if (column <= 78)
    CellAddress.Format("B%c%d", column + 12, row);
  else if (column <= 104)
    CellAddress.Format("C%c%d", column - 14, row);
  else if (column <= 130)
    CellAddress.Format("D%c%d", column - 40, row);
  else if (column <= 156)
    CellAddress.Format("E%c%d", column - 66, row);
  else if (column <= 179)
    CellAddress.Format("F%c%d", column - 92, row);
}
