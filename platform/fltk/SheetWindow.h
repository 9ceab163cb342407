// The spreadsheet application's window, drawn with FLTK: the picture of
// platform/spreadsheet/SheetPicture.h, titled with the workbook's file name.
//
// The window shows a picture taken by Take, not the workbook itself: between
// two pictures it draws the last one, however the model changes meanwhile.
//
// Differs from a spreadsheet application: it only shows. It has no menus,
// ribbon, formula bar, sheet tabs or scroll bars, and takes no input: no
// editing, no selecting, no scrolling, and its close box does nothing (the
// window goes when the program quits the application). A text longer than
// its cell is cut at the cell's edge rather than running on into empty
// neighbours.
#pragma once

#include <FL/Fl_Double_Window.H>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/spreadsheet/ApplicationStatus.h"
#include "platform/spreadsheet/SheetPicture.h"

namespace platform {

using spreadsheet::SheetLayout;

class SheetWindow : public Fl_Double_Window {
 public:
  SheetWindow(int x, int y, int w, int h);

  // Takes the picture of the application's status: title, the cells of the
  // page holding the selection, the status strip. Draws it at the next flush.
  void Take(const spreadsheet::ApplicationStatus& status);

  // What the window shows now: the first row and column of its grid beside
  // the frozen ones, where a cell lies in the window (nullopt when it is not
  // shown), and the status strip's text.
  std::uint32_t FirstRowShown() const { return picture_.FirstRowShown(); }
  std::uint32_t FirstColumnShown() const { return picture_.FirstColumnShown(); }
  using Box = spreadsheet::SheetPicture::Box;
  std::optional<Box> CellBox(spreadsheet::CellPosition position) const { return picture_.CellBox(position); }
  const std::string& StatusText() const { return picture_.StatusText(); }
  const spreadsheet::SheetPicture& Picture() const { return picture_; }

  void draw() override;
  int handle(int event) override;

 private:
  void DrawHeaders();
  void DrawCells();
  void DrawSelection();
  void DrawStatus();

  std::string title_;  // the label shown
  spreadsheet::SheetPicture picture_;
};

}  // namespace platform
