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
// selection a page at a time: the page of rows and the page of columns that
// hold the selected cell are shown. Columns have one width and rows one
// height; a text longer than its cell is cut at the cell's edge rather than
// running on into empty neighbours. Numbers are shown in their shortest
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
  static constexpr int kColumnWidth = 96;
  static constexpr int kRowHeight = 20;
  static constexpr int kStatusHeight = 22;  // the status strip, at the bottom

  // How many whole rows and columns a window of that size shows (at least one).
  static int RowsShown(int windowHeight);
  static int ColumnsShown(int windowWidth);
  // The first row (or column) shown while the selection is in row (or column)
  // `at`: the first of its page of `shown`.
  static std::uint32_t FirstShown(std::uint32_t at, int shown);
  // Where the cell lies in the window, given the first row and column shown.
  static int CellX(std::uint32_t column, std::uint32_t firstColumn);
  static int CellY(std::uint32_t row, std::uint32_t firstRow);
};

class SheetWindow : public Fl_Double_Window {
 public:
  SheetWindow(int x, int y, int w, int h);

  // Takes the picture of the application's status: title, the cells of the
  // page holding the selection, the status strip. Draws it at the next flush.
  void Take(const spreadsheet::ApplicationStatus& status);

  // What the window shows now: the first row and column of its grid, and
  // the status strip's text.
  std::uint32_t FirstRowShown() const { return firstRow_; }
  std::uint32_t FirstColumnShown() const { return firstColumn_; }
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

  std::string title_;
  std::uint32_t firstRow_ = 1;
  std::uint32_t firstColumn_ = 1;
  int rows_ = 0;                    // shown, whole or cut by the status strip
  int columns_ = 0;                 // shown, whole or cut by the right edge
  std::vector<CellPicture> cells_;  // rows_ x columns_, row by row
  std::optional<spreadsheet::CellPosition> selection_;
  std::string status_;
};

}  // namespace platform
