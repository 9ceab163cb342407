// Putting one header or data cell, and reading a column setting.
#pragma once

// The column number of a setting such as "03", read as a decimal integer.
int ColumnNumber(const char* setting);

// MakeCellAddress, WriteCell, FormatCell (colour 0) and SelectCell for the cell
// of the setting's column in row.
void PutCell(const char* setting, int row, const char* text, bool bold);
