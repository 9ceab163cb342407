// The operations through which the convert command and the cross-check
// reach the spreadsheet application "Excel.Application", late-bound.
//
// Each step's result goes to ExcelLink.LastResult (SelectCell excepted); a
// failed step does not end the operation, and the operation returns the result
// of its last step. An operation whose object is missing refuses with E_FAIL,
// making no call and changing nothing. Every object got on the way is released
// before the operation returns, except the three that ExcelLink holds.
#pragma once

#include <string>
#include <vector>

#include "platform/com/Com.h"
#include "platform/mfc/CString.h"

// Initialises COM on this thread, creates the application as a local server and
// makes it visible; ends with ShowExcel's result (E_FAIL when no application was made).
// An application in another process is reached through a call thread, each
// call given a deadline (AnswerDeadline.h); this process's own is called directly.
HRESULT StartExcel();
// Application.Visible := 1.
HRESULT ShowExcel();
// Starts the application when none is linked, then Workbooks and Open(path).
HRESULT OpenWorkbook(LPCSTR path);
// The cell's text into CellText: text as it is, numbers and truth values as
// their text, anything else empty; cut to 255 characters.
HRESULT ReadCell(LPCSTR address);
// The same for a reference held in a CString (CellAddress), whose length is known.
HRESULT ReadCell(const CString& address);
// The texts of rows firstRow to lastRow of column (1-based, 1 to 179) with one
// Range("C2:C10001").Value get, each the text that ReadCell would leave in
// CellText for its cell (up to its NUL), "" where the answer holds none;
// texts gets lastRow - firstRow + 1 of them. CellText is left as it was.
HRESULT ReadColumn(int column, int firstRow, int lastRow, std::vector<std::string>& texts);
// Font Name "Arial", Size 10, Color colour, Bold 1 or 0, Italic 0.
HRESULT FormatCell(LPCSTR address, LONG colour, bool bold);
// Value := text (always as text), HorizontalAlignment := 1.
HRESULT WriteCell(LPCSTR address, LPCSTR text);
// Application.Cells(row, column).Select; records nothing and returns LastResult unchanged.
HRESULT SelectCell(int row, int column);
// Application.Quit, then releases and empties all three references whatever Quit answered.
HRESULT QuitExcel();
