#include "platform/fltk/SheetWindow.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <optional>
#include <string>
#include <vector>

namespace platform {

namespace {

constexpr Fl_Color kGridLine = 0xDADCE000;
constexpr Fl_Color kHeaderFace = 0xF0F0F000;
constexpr Fl_Color kHeaderLine = 0xC0C0C000;
constexpr Fl_Color kHeaderText = 0x44444400;
constexpr Fl_Color kSelectedHeaderFace = 0xD2D2D200;
constexpr Fl_Color kSelectionFrame = 0x21734600;  // the application's green
constexpr Fl_Color kStatusFace = 0xF0F0F000;
constexpr Fl_Color kStatusText = 0x20202000;
constexpr Fl_Font kHeaderFont = FL_HELVETICA;
constexpr int kHeaderFontSize = 11;

// The host's faces for a font name: serif and monospaced names keep their
// kind; every other name is shown in the host's sans.
Fl_Font FaceOf(const spreadsheet::CellPicture& cell) {
  Fl_Font face = FL_HELVETICA;
  const std::string& name = cell.fontName;
  if (name.find("Courier") != std::string::npos || name.find("Consolas") != std::string::npos ||
      name.find("Mono") != std::string::npos)
    face = FL_COURIER;
  else if (name.find("Times") != std::string::npos || name.find("Cambria") != std::string::npos ||
           name.find("Georgia") != std::string::npos)
    face = FL_TIMES;
  if (cell.bold) face += FL_BOLD;
  if (cell.italic) face += FL_ITALIC;
  return face;
}

// The application's colour integers are BGR: 255 is red.
Fl_Color ColourOf(std::uint32_t bgr) {
  return fl_rgb_color(static_cast<uchar>(bgr & 0xFF), static_cast<uchar>((bgr >> 8) & 0xFF),
                      static_cast<uchar>((bgr >> 16) & 0xFF));
}

Fl_Align AlignOf(spreadsheet::TextAlign align) {
  switch (align) {
    case spreadsheet::TextAlign::kCenter:
      return FL_ALIGN_CENTER;
    case spreadsheet::TextAlign::kRight:
      return FL_ALIGN_RIGHT;
    case spreadsheet::TextAlign::kLeft:
      break;
  }
  return FL_ALIGN_LEFT;
}

}  // namespace

SheetWindow::SheetWindow(int x, int y, int w, int h) : Fl_Double_Window(x, y, w, h) {
  end();
  box(FL_NO_BOX);  // draw() paints every pixel
  label("Spreadsheet");
  // The close box and Escape would hide the window: they do nothing.
  callback([](Fl_Widget*, void*) {});
}

void SheetWindow::Take(const spreadsheet::ApplicationStatus& status) {
  picture_.Take(status, w(), h());
  if (picture_.Title() != title_) {
    title_ = picture_.Title();
    copy_label(title_.c_str());
  }
  redraw();
}

void SheetWindow::draw() {
  fl_push_clip(0, 0, w(), h());
  fl_color(FL_WHITE);
  fl_rectf(0, 0, w(), h());
  DrawCells();
  DrawHeaders();
  DrawSelection();
  // Past the last column shown, no grid.
  fl_color(kHeaderFace);
  fl_rectf(picture_.GridRight(), 0, w() - picture_.GridRight(), h() - SheetLayout::kStatusHeight);
  DrawStatus();
  fl_pop_clip();
}

void SheetWindow::DrawCells() {
  using Line = spreadsheet::SheetPicture::Line;
  const std::vector<Line>& rows = picture_.Rows();
  const std::vector<Line>& columns = picture_.Columns();
  const int gridBottom = h() - SheetLayout::kStatusHeight;
  fl_push_clip(SheetLayout::kRowHeaderWidth, SheetLayout::kColumnHeaderHeight, w() - SheetLayout::kRowHeaderWidth,
               gridBottom - SheetLayout::kColumnHeaderHeight);
  fl_color(kGridLine);
  for (const Line& row : rows) fl_xyline(SheetLayout::kRowHeaderWidth, row.at + row.size - 1, w());
  for (const Line& column : columns)
    fl_yxline(column.at + column.size - 1, SheetLayout::kColumnHeaderHeight, gridBottom);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < columns.size(); ++c) {
      const spreadsheet::CellPicture& cell = picture_.CellAt(r, c);
      if (cell.text.empty()) continue;
      const int x = columns[c].at, y = rows[r].at, width = columns[c].size, height = rows[r].size;
      fl_push_clip(x, y, width - 1, height - 1);
      fl_font(FaceOf(cell), cell.size);
      fl_color(ColourOf(cell.color));
      fl_draw(cell.text.c_str(), x + SheetLayout::kCellMargin, y, width - 2 * SheetLayout::kCellMargin, height - 1,
              AlignOf(cell.align) | FL_ALIGN_INSIDE | FL_ALIGN_CLIP, nullptr, 0);
      fl_pop_clip();
    }
  }
  // The edges of the frozen panes, darker than the grid.
  fl_color(kHeaderLine);
  if (const std::optional<int> edge = picture_.FrozenRowsEdge()) fl_xyline(SheetLayout::kRowHeaderWidth, *edge, w());
  if (const std::optional<int> edge = picture_.FrozenColumnsEdge())
    fl_yxline(*edge, SheetLayout::kColumnHeaderHeight, gridBottom);
  fl_pop_clip();
}

void SheetWindow::DrawHeaders() {
  using Line = spreadsheet::SheetPicture::Line;
  const std::optional<spreadsheet::CellPosition>& selection = picture_.Selection();
  const int gridBottom = h() - SheetLayout::kStatusHeight;
  fl_font(kHeaderFont, kHeaderFontSize);
  // The column letters.
  fl_color(kHeaderFace);
  fl_rectf(0, 0, w(), SheetLayout::kColumnHeaderHeight);
  for (const Line& column : picture_.Columns()) {
    if (selection && selection->column == column.number) {
      fl_color(kSelectedHeaderFace);
      fl_rectf(column.at, 0, column.size, SheetLayout::kColumnHeaderHeight);
    }
    fl_color(kHeaderLine);
    fl_yxline(column.at + column.size - 1, 0, SheetLayout::kColumnHeaderHeight - 1);
    fl_color(kHeaderText);
    // Centred in the part that shows.
    fl_push_clip(column.at, 0, column.shown - 1, SheetLayout::kColumnHeaderHeight);
    fl_draw(spreadsheet::ColumnLetters(column.number).c_str(), column.at, 0, column.shown,
            SheetLayout::kColumnHeaderHeight, FL_ALIGN_CENTER, nullptr, 0);
    fl_pop_clip();
  }
  fl_color(kHeaderLine);
  fl_xyline(0, SheetLayout::kColumnHeaderHeight - 1, w());
  // The row numbers.
  fl_push_clip(0, SheetLayout::kColumnHeaderHeight, SheetLayout::kRowHeaderWidth,
               gridBottom - SheetLayout::kColumnHeaderHeight);
  fl_color(kHeaderFace);
  fl_rectf(0, SheetLayout::kColumnHeaderHeight, SheetLayout::kRowHeaderWidth, gridBottom);
  for (const Line& row : picture_.Rows()) {
    if (selection && selection->row == row.number) {
      fl_color(kSelectedHeaderFace);
      fl_rectf(0, row.at, SheetLayout::kRowHeaderWidth, row.size);
    }
    fl_color(kHeaderLine);
    fl_xyline(0, row.at + row.size - 1, SheetLayout::kRowHeaderWidth - 1);
    fl_color(kHeaderText);
    fl_draw(std::to_string(row.number).c_str(), 0, row.at, SheetLayout::kRowHeaderWidth - SheetLayout::kCellMargin,
            row.size, FL_ALIGN_RIGHT | FL_ALIGN_INSIDE, nullptr, 0);
  }
  fl_pop_clip();
  fl_color(kHeaderLine);
  fl_yxline(SheetLayout::kRowHeaderWidth - 1, 0, gridBottom);
}

void SheetWindow::DrawSelection() {
  const std::optional<spreadsheet::CellPosition>& selection = picture_.Selection();
  if (!selection) return;
  const std::optional<Box> box = CellBox(*selection);
  if (!box) return;
  fl_push_clip(SheetLayout::kRowHeaderWidth, SheetLayout::kColumnHeaderHeight, w() - SheetLayout::kRowHeaderWidth,
               h() - SheetLayout::kStatusHeight - SheetLayout::kColumnHeaderHeight);
  fl_color(kSelectionFrame);
  // Two pixels wide, over the cell's grid lines.
  fl_rect(box->x - 1, box->y - 1, box->w + 1, box->h + 1);
  fl_rect(box->x, box->y, box->w - 1, box->h - 1);
  fl_pop_clip();
}

void SheetWindow::DrawStatus() {
  const int y = h() - SheetLayout::kStatusHeight;
  fl_color(kStatusFace);
  fl_rectf(0, y, w(), SheetLayout::kStatusHeight);
  fl_color(kHeaderLine);
  fl_xyline(0, y, w());
  fl_color(kStatusText);
  fl_font(kHeaderFont, kHeaderFontSize);
  fl_draw(picture_.StatusText().c_str(), 8, y + 1, w() - 16, SheetLayout::kStatusHeight - 1,
          FL_ALIGN_LEFT | FL_ALIGN_INSIDE, nullptr, 0);
}

int SheetWindow::handle(int event) {
  // Nothing the user does here changes anything.
  switch (event) {
    case FL_PUSH:
    case FL_RELEASE:
    case FL_DRAG:
    case FL_MOUSEWHEEL:
    case FL_KEYBOARD:
    case FL_KEYUP:
    case FL_SHORTCUT:
      return 1;
  }
  return Fl_Double_Window::handle(event);
}

}  // namespace platform
