// What the spreadsheet application's window shows, whatever toolkit draws
// it: a picture of the workbook's first sheet as a grid, with column letters
// and row numbers, each cell's text in its font (face, size, bold, italic,
// colour) and alignment, the selected cell framed, and a status strip with the
// number of cells written and the selected cell's reference; the window is
// titled with the workbook's file name.
//
// The grid follows the selection a page at a time: the sheet's frozen rows
// and columns stay at the top and left, and beside them the page of rows and
// the page of columns that hold the selected cell are shown. Columns have the
// sheet's widths (at the default font's 7 pixels a character), rows one
// height. A column cut by the window's edge is shown only where its letters
// fit in the part that shows (the page's first column always is); the
// letters are centred in that part, so that every column shown has its
// letters in view. Numbers are shown in their shortest exact form, without
// number formats.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/spreadsheet/ApplicationStatus.h"

namespace platform::spreadsheet {

// The grid's layout, in pixels of the window's client area.
struct SheetLayout {
  static constexpr int kColumnHeaderHeight = 20;  // the strip of column letters, at the top
  static constexpr int kRowHeaderWidth = 48;      // the strip of row numbers, at the left
  static constexpr int kDefaultColumnWidth = 64;  // where the sheet gives none: 8.43 characters
  static constexpr int kRowHeight = 20;
  static constexpr int kStatusHeight = 22;  // the status strip, at the bottom
  static constexpr int kCellMargin = 3;     // between a cell's edge and its text
  static constexpr int kLetterWidth = 10;   // room for a column letter in the header's face, 11 pixels

  // The least part of a column that holds its letters ("C", "AA") whole.
  static int LetterRoom(std::uint32_t column);

  // How many whole rows a window of that height shows (at least one).
  static int RowsShown(int windowHeight);
  // A column's width in pixels, from its width in characters as a sheet stores it.
  static int ColumnPixels(double characters);
};

enum class TextAlign { kLeft, kCenter, kRight };

// One cell as shown.
struct CellPicture {
  std::string text;      // UTF-8; empty for an empty cell
  std::string fontName;  // UTF-8, as the sheet names it
  bool bold = false;
  bool italic = false;
  int size = 0;             // pixels
  std::uint32_t color = 0;  // the application's BGR integer: 255 is red
  TextAlign align = TextAlign::kLeft;
};

class SheetPicture {
 public:
  // A row (or column) shown: its number, place and size, and how much of it
  // lies in the window (its size, less where the window's edge or the
  // status strip cuts the last one).
  struct Line {
    std::uint32_t number;
    int at, size, shown;
  };
  struct Box {
    int x, y, w, h;
  };

  // Takes the picture of the application's status for a window of that size.
  void Take(const ApplicationStatus& status, int width, int height);

  const std::string& Title() const { return title_; }  // "Spreadsheet" while no workbook is open
  // The first row and column of the grid beside the frozen ones.
  std::uint32_t FirstRowShown() const { return firstRow_; }
  std::uint32_t FirstColumnShown() const { return firstColumn_; }
  // Shown, the frozen ones first; the last one whole or cut by the status
  // strip (the right edge).
  const std::vector<Line>& Rows() const { return rows_; }
  const std::vector<Line>& Columns() const { return columns_; }
  // Where the columns shown end: the window shows no column right of it.
  int GridRight() const;
  // The cell of Rows()[row] and Columns()[column].
  const CellPicture& CellAt(std::size_t row, std::size_t column) const {
    return cells_[row * columns_.size() + column];
  }
  const std::optional<CellPosition>& Selection() const { return selection_; }
  // Where a cell lies in the window; nullopt when it is not shown.
  std::optional<Box> CellBox(CellPosition position) const;
  // The last pixel row of the frozen rows where the page beside them does not
  // follow on; the last pixel column of the frozen columns shown.
  std::optional<int> FrozenRowsEdge() const;
  std::optional<int> FrozenColumnsEdge() const;
  const std::string& StatusText() const { return status_; }

 private:
  void LayOutRows(std::uint32_t frozen, std::uint32_t first, int room);
  void LayOutColumns(const Worksheet* sheet, std::uint32_t frozen, std::uint32_t first, int room);
  static int ColumnWidth(const Worksheet* sheet, std::uint32_t column);
  static std::uint32_t FirstColumnPage(const Worksheet* sheet, std::uint32_t frozen, std::uint32_t at, int room);

  std::string title_ = "Spreadsheet";
  std::uint32_t firstRow_ = 1;
  std::uint32_t firstColumn_ = 1;
  std::vector<Line> rows_;
  std::vector<Line> columns_;
  std::vector<CellPicture> cells_;  // rows_ x columns_, row by row
  std::optional<CellPosition> selection_;
  std::string status_;
};

}  // namespace platform::spreadsheet
