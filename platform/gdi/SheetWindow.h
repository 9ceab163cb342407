// The spreadsheet application's window on Windows, drawn with GDI: the
// picture of platform/spreadsheet/SheetPicture.h, titled with the workbook's
// file name and carrying the program file's icon (its first icon group, as
// Explorer shows the file).
//
// The window shows a picture taken by Take, not the workbook itself: between
// two pictures it paints the last one, however the model changes meanwhile.
//
// Differs from a spreadsheet application: it only shows. It has no menus,
// ribbon, formula bar, sheet tabs or scroll bars, and acts on no input: no
// editing, no selecting, no scrolling; its close box does nothing (the
// window goes when the program quits the application). It is shown without
// taking the activation from the program's dialog. A text longer than its
// cell is cut at the cell's edge rather than running on into empty
// neighbours. Fonts are the system's for the sheet's face names.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "platform/spreadsheet/ApplicationStatus.h"
#include "platform/spreadsheet/SheetPicture.h"

namespace platform::gdi {

class SheetWindow {
 public:
  // Creates the window at `place` (its outer edges, in screen pixels) and
  // shows it; nullptr when the system refuses it.
  static std::unique_ptr<SheetWindow> Create(const RECT& place);
  // The object behind a window of this kind; nullptr for any other window.
  static SheetWindow* FromHandle(HWND window);
  ~SheetWindow();  // destroys the window
  SheetWindow(const SheetWindow&) = delete;
  SheetWindow& operator=(const SheetWindow&) = delete;

  HWND Handle() const { return window_; }

  // Takes the picture of the application's status for the window's client
  // area; it is painted at the window's next WM_PAINT.
  void Take(const spreadsheet::ApplicationStatus& status);
  // What the window shows now.
  const spreadsheet::SheetPicture& Picture() const { return picture_; }

 private:
  SheetWindow() = default;
  static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void Paint(HDC dc, int width, int height) const;

  HWND window_ = nullptr;
  std::string title_;
  spreadsheet::SheetPicture picture_;
};

}  // namespace platform::gdi
