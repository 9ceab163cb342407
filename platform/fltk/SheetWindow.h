// The spreadsheet application's window: a picture of its workbook's first
// sheet as a grid, with column letters and row numbers, each cell's text in
// its font (face, size, bold, italic, colour) and alignment, the selected
// cell framed, and a status strip with the number of cells written and the
// selected cell's reference. Titled with the workbook's file name.
//
// The window shows a picture taken by Take, not the workbook itself: between
// two pictures it draws the last one, however the model changes meanwhile.
//
// Differs from a spreadsheet application: it only shows. It has no menus,
// ribbon, formula bar, sheet tabs or scroll bars, and takes no input: no
// editing, no selecting, no scrolling, and its close box does nothing (the
// window goes when the program quits the application). The grid follows the
// selection a page at a time: the sheet's frozen rows and columns stay at the
// top and left, and beside them the page of rows and the page of columns that
// hold the selected cell are shown. Columns have the sheet's widths (at the
// default font's 7 pixels a character), rows one height; a text longer than
// its cell is cut at the cell's edge rather than running on into empty
// neighbours. Numbers are shown in their shortest
// exact form, without number formats.
#pragma once

#include <FL/Fl_Double_Window.H>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/spreadsheet/ApplicationStatus.h"

namespace platform {

// The grid's layout, in pixels.
struct SheetLayout {
  static constexpr int kColumnHeaderHeight = 20;  // the strip of column letters, at the top
  static constexpr int kRowHeaderWidth = 48;      // the strip of row numbers, at the left
  static constexpr int kDefaultColumnWidth = 64;  // where the sheet gives none: 8.43 characters
  static constexpr int kRowHeight = 20;
  static constexpr int kStatusHeight = 22;  // the status strip, at the bottom

  // How many whole rows a window of that height shows (at least one).
  static int RowsShown(int windowHeight);
  // A column's width in pixels, from its width in characters as a sheet stores it.
  static int ColumnPixels(double characters);
};

class SheetWindow : public Fl_Double_Window {
 public:
  SheetWindow(int x, int y, int w, int h);

  // Takes the picture of the application's status: title, the cells of the
  // page holding the selection, the status strip. Draws it at the next flush.
  void Take(const spreadsheet::ApplicationStatus& status);

  // What the window shows now: the first row and column of its grid beside
  // the frozen ones, where a cell lies in the window (nullopt when it is not
  // shown), and the status strip's text.
  std::uint32_t FirstRowShown() const { return firstRow_; }
  std::uint32_t FirstColumnShown() const { return firstColumn_; }
  struct Box {
    int x, y, w, h;
  };
  std::optional<Box> CellBox(spreadsheet::CellPosition position) const;
  const std::string& StatusText() const { return status_; }

  void draw() override;
  int handle(int event) override;

 private:
  struct CellPicture {
    std::string text;  // UTF-8; empty for an empty cell
    Fl_Font font;
    int size;  // pixels
    Fl_Color color;
    Fl_Align align;
  };

  void DrawHeaders();
  void DrawCells();
  void DrawSelection();
  void DrawStatus();

  // The rows (or columns) shown from `first` on, after the frozen ones, in a
  // grid of `room` pixels; each is kept with its place and size.
  struct Line {
    std::uint32_t number;
    int at, size;
  };
  void LayOutRows(std::uint32_t frozen, std::uint32_t first, int room);
  void LayOutColumns(const spreadsheet::Worksheet* sheet, std::uint32_t frozen, std::uint32_t first, int room);
  int ColumnWidth(const spreadsheet::Worksheet* sheet, std::uint32_t column) const;
  std::uint32_t FirstColumnPage(const spreadsheet::Worksheet* sheet, std::uint32_t frozen, std::uint32_t at,
                                int room) const;

  std::string title_;
  std::uint32_t firstRow_ = 1;
  std::uint32_t firstColumn_ = 1;
  std::vector<Line> rows_;          // shown, the last one whole or cut by the status strip
  std::vector<Line> columns_;       // shown, the last one whole or cut by the right edge
  std::vector<CellPicture> cells_;  // rows_ x columns_, row by row
  std::optional<spreadsheet::CellPosition> selection_;
  std::string status_;
};

}  // namespace platform
