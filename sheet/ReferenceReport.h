// What the latest conversion left to look at, one entry for each cell: every red Wait
// and Stock cell with the train name nearest to its text, and every text cut
// to fit the train table. Built from the train table, the column settings and
// the rows the check coloured red; nothing is asked of the workbook again.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct ReportEntry {
  enum class Problem { NotFound, Empty, Shortened };
  int row;             // the sheet row
  std::string train;   // the name of that row's train
  std::string column;  // "Wait" or "Stock", or the attribute of a shortened text
  Problem problem;
  std::string text;     // the cell's text (a shortened one as stored)
  std::string nearest;  // NotFound: the train name nearest to the text, or empty when none is near
  std::string how;      // how nearest is near: "letter case differs", "first 3 characters the same", ...
  std::size_t length;   // Shortened: the text's length in bytes in trains.json
};

// The entries of the latest conversion that wrote its workbook, in row order
// (within a row: Wait, Stock, then the shortened texts); empty when none did.
std::vector<ReportEntry> ReferenceReport();

// One line for each entry, each ending in "\n", such as
// row 5 RE5: Wait "re4" matches no train; nearest "RE4 Saltmere" (letter case differs)
// The train's name and the quoted texts are written as VisibleText gives
// them (sheet/VisibleText.h), so that no text steers the terminal or makes a
// line of its own.
std::string ReportText(const std::vector<ReportEntry>& entries);

// A header line, then one tab-separated line for each entry: row, train, column,
// problem ("not found", "empty", "shortened"), text, nearest, how (for a
// shortened text "from N bytes"). The fields are written as VisibleText gives
// them: a tab, line end or backslash is \t, \n, \r or \\, another control
// character \uHHHH.
std::string ReportTsv(const std::vector<ReportEntry>& entries);
