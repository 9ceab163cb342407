// The process-wide link to the running spreadsheet application, and the buffer
// into which ReadCell leaves the text of the cell it read.
#pragma once

#include "platform/com/Com.h"

struct ExcelLinkRecord {
  IDispatch* ExcelApp;    // the application object; empty while no link is open
  IDispatch* ExcelBooks;  // its Workbooks collection, set by OpenWorkbook
  IDispatch* ExcelBook;   // the workbook opened by OpenWorkbook; every cell operation works in it
  HRESULT LastResult;     // result of the latest recorded automation step; negative means failure
};

// Holds one reference on each of the three objects until QuitExcel.
extern ExcelLinkRecord ExcelLink;

constexpr int CellTextWidth = 256;
// The text of the latest ReadCell that passed its guard: at most 255 bytes, cut
// at a whole character (FittingLength), and a NUL.
extern char CellText[CellTextWidth];
