// A1-style cell references: the column's letters and the row number.
#pragma once

#include "platform/mfc/CString.h"

// The reference made by the latest MakeCellAddress; empty at start.
extern CString CellAddress;

// Columns 1 to 179 (A to FW). Outside them (from 180 on, and below 1) no
// reference is made and CellAddress keeps the previous one.
void MakeCellAddress(int column, int row);
