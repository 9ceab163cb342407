#include "platform/fltk/SheetWindow.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/spreadsheet/CellTextCodec.h"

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
constexpr int kCellMargin = 3;  // between a cell's edge and its text

// The host's faces for a font name: serif and monospaced names keep their
// kind; every other name is shown in the host's sans.
Fl_Font FaceOf(const spreadsheet::CellFont& font) {
  const std::string name = spreadsheet::Utf16ToUtf8(font.name);
  Fl_Font face = FL_HELVETICA;
  if (name.find("Courier") != std::string::npos || name.find("Consolas") != std::string::npos ||
      name.find("Mono") != std::string::npos)
    face = FL_COURIER;
  else if (name.find("Times") != std::string::npos || name.find("Cambria") != std::string::npos ||
           name.find("Georgia") != std::string::npos)
    face = FL_TIMES;
  if (font.bold) face += FL_BOLD;
  if (font.italic) face += FL_ITALIC;
  return face;
}

// Points at 96 pixels an inch.
int PixelsOf(double points) { return std::max(1, static_cast<int>(std::lround(points * 96.0 / 72.0))); }

// The application's colour integers are BGR: 255 is red.
Fl_Color ColourOf(std::uint32_t bgr) {
  return fl_rgb_color(static_cast<uchar>(bgr & 0xFF), static_cast<uchar>((bgr >> 8) & 0xFF),
                      static_cast<uchar>((bgr >> 16) & 0xFF));
}

std::string NumberText(double value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

}  // namespace

int SheetLayout::RowsShown(int windowHeight) {
  const int grid = windowHeight - kColumnHeaderHeight - kStatusHeight;
  return std::max(1, grid / kRowHeight);
}

int SheetLayout::ColumnsShown(int windowWidth) { return std::max(1, (windowWidth - kRowHeaderWidth) / kColumnWidth); }

std::uint32_t SheetLayout::FirstShown(std::uint32_t at, int shown) {
  if (at == 0) return 1;
  const std::uint32_t page = static_cast<std::uint32_t>(shown);
  return (at - 1) / page * page + 1;
}

int SheetLayout::CellX(std::uint32_t column, std::uint32_t firstColumn) {
  return kRowHeaderWidth + static_cast<int>(column - firstColumn) * kColumnWidth;
}

int SheetLayout::CellY(std::uint32_t row, std::uint32_t firstRow) {
  return kColumnHeaderHeight + static_cast<int>(row - firstRow) * kRowHeight;
}

SheetWindow::SheetWindow(int x, int y, int w, int h) : Fl_Double_Window(x, y, w, h) {
  end();
  box(FL_NO_BOX);  // draw() paints every pixel
  label("Spreadsheet");
  // The close box and Escape would hide the window: they do nothing.
  callback([](Fl_Widget*, void*) {});
}

void SheetWindow::Take(const spreadsheet::ApplicationStatus& status) {
  const std::string title = status.workbookName.empty() ? "Spreadsheet" : status.workbookName;
  if (title != title_) {
    title_ = title;
    copy_label(title_.c_str());
  }

  // Whole rows and columns, and the one the window's edge cuts.
  const int wholeRows = SheetLayout::RowsShown(h()), wholeColumns = SheetLayout::ColumnsShown(w());
  selection_ = status.selection;
  firstRow_ = selection_ ? SheetLayout::FirstShown(selection_->row, wholeRows) : 1;
  firstColumn_ = selection_ ? SheetLayout::FirstShown(selection_->column, wholeColumns) : 1;
  rows_ = std::min<std::int64_t>(wholeRows + 1, spreadsheet::kMaxRows - firstRow_ + 1);
  columns_ = std::min<std::int64_t>(wholeColumns + 1, spreadsheet::kMaxColumns - firstColumn_ + 1);

  cells_.assign(static_cast<std::size_t>(rows_ * columns_), CellPicture{});
  if (spreadsheet::Worksheet* sheet = status.sheet) {
    spreadsheet::StyleTable& styles = sheet->Styles();
    for (int r = 0; r < rows_; ++r) {
      for (int c = 0; c < columns_; ++c) {
        const spreadsheet::CellPosition position{firstRow_ + r, firstColumn_ + c};
        const spreadsheet::Cell* cell = sheet->Find(position);
        if (!cell || cell->kind == spreadsheet::CellKind::Empty) continue;
        CellPicture& picture = cells_[static_cast<std::size_t>(r * columns_ + c)];
        const spreadsheet::CellStyle& style = styles.Get(cell->style);
        bool number = false;
        switch (cell->kind) {
          case spreadsheet::CellKind::Text:
          case spreadsheet::CellKind::Error:
            picture.text = spreadsheet::Utf16ToUtf8(cell->text);
            break;
          case spreadsheet::CellKind::Number:
            picture.text = NumberText(cell->number);
            number = true;
            break;
          case spreadsheet::CellKind::Boolean:
            picture.text = cell->number != 0 ? "TRUE" : "FALSE";
            break;
          case spreadsheet::CellKind::Empty:
            break;
        }
        picture.font = FaceOf(style.font);
        picture.size = PixelsOf(style.font.size);
        picture.color = ColourOf(style.font.color);
        switch (style.horizontal) {
          case spreadsheet::xlHAlignLeft:
            picture.align = FL_ALIGN_LEFT;
            break;
          case spreadsheet::xlHAlignCenter:
            picture.align = FL_ALIGN_CENTER;
            break;
          case spreadsheet::xlHAlignRight:
            picture.align = FL_ALIGN_RIGHT;
            break;
          default:  // general: numbers to the right, everything else to the left
            picture.align = number ? FL_ALIGN_RIGHT : FL_ALIGN_LEFT;
            break;
        }
      }
    }
  }

  status_ = "Cells written: " + std::to_string(status.activity.cellsWritten);
  if (selection_) status_ += "    Selected: " + spreadsheet::ReferenceText(*selection_);
  redraw();
}

void SheetWindow::draw() {
  fl_push_clip(0, 0, w(), h());
  fl_color(FL_WHITE);
  fl_rectf(0, 0, w(), h());
  DrawCells();
  DrawHeaders();
  DrawSelection();
  DrawStatus();
  fl_pop_clip();
}

void SheetWindow::DrawCells() {
  const int gridBottom = h() - SheetLayout::kStatusHeight;
  fl_push_clip(SheetLayout::kRowHeaderWidth, SheetLayout::kColumnHeaderHeight, w() - SheetLayout::kRowHeaderWidth,
               gridBottom - SheetLayout::kColumnHeaderHeight);
  fl_color(kGridLine);
  for (int r = 0; r <= rows_; ++r) {
    const int y = SheetLayout::kColumnHeaderHeight + (r + 1) * SheetLayout::kRowHeight - 1;
    fl_xyline(SheetLayout::kRowHeaderWidth, y, w());
  }
  for (int c = 0; c <= columns_; ++c) {
    const int x = SheetLayout::kRowHeaderWidth + (c + 1) * SheetLayout::kColumnWidth - 1;
    fl_yxline(x, SheetLayout::kColumnHeaderHeight, gridBottom);
  }
  for (int r = 0; r < rows_; ++r) {
    for (int c = 0; c < columns_; ++c) {
      const CellPicture& cell = cells_[static_cast<std::size_t>(r * columns_ + c)];
      if (cell.text.empty()) continue;
      const int x = SheetLayout::kRowHeaderWidth + c * SheetLayout::kColumnWidth;
      const int y = SheetLayout::kColumnHeaderHeight + r * SheetLayout::kRowHeight;
      fl_push_clip(x, y, SheetLayout::kColumnWidth - 1, SheetLayout::kRowHeight - 1);
      fl_font(cell.font, cell.size);
      fl_color(cell.color);
      fl_draw(cell.text.c_str(), x + kCellMargin, y, SheetLayout::kColumnWidth - 2 * kCellMargin,
              SheetLayout::kRowHeight - 1, cell.align | FL_ALIGN_INSIDE | FL_ALIGN_CLIP, nullptr, 0);
      fl_pop_clip();
    }
  }
  fl_pop_clip();
}

void SheetWindow::DrawHeaders() {
  const int gridBottom = h() - SheetLayout::kStatusHeight;
  fl_font(kHeaderFont, kHeaderFontSize);
  // The column letters.
  fl_color(kHeaderFace);
  fl_rectf(0, 0, w(), SheetLayout::kColumnHeaderHeight);
  for (int c = 0; c < columns_; ++c) {
    const std::uint32_t column = firstColumn_ + static_cast<std::uint32_t>(c);
    const int x = SheetLayout::kRowHeaderWidth + c * SheetLayout::kColumnWidth;
    if (selection_ && selection_->column == column) {
      fl_color(kSelectedHeaderFace);
      fl_rectf(x, 0, SheetLayout::kColumnWidth, SheetLayout::kColumnHeaderHeight);
    }
    fl_color(kHeaderLine);
    fl_yxline(x + SheetLayout::kColumnWidth - 1, 0, SheetLayout::kColumnHeaderHeight - 1);
    fl_color(kHeaderText);
    fl_draw(spreadsheet::ColumnLetters(column).c_str(), x, 0, SheetLayout::kColumnWidth,
            SheetLayout::kColumnHeaderHeight, FL_ALIGN_CENTER, nullptr, 0);
  }
  fl_color(kHeaderLine);
  fl_xyline(0, SheetLayout::kColumnHeaderHeight - 1, w());
  // The row numbers.
  fl_push_clip(0, SheetLayout::kColumnHeaderHeight, SheetLayout::kRowHeaderWidth,
               gridBottom - SheetLayout::kColumnHeaderHeight);
  fl_color(kHeaderFace);
  fl_rectf(0, SheetLayout::kColumnHeaderHeight, SheetLayout::kRowHeaderWidth, gridBottom);
  for (int r = 0; r < rows_; ++r) {
    const std::uint32_t row = firstRow_ + static_cast<std::uint32_t>(r);
    const int y = SheetLayout::kColumnHeaderHeight + r * SheetLayout::kRowHeight;
    if (selection_ && selection_->row == row) {
      fl_color(kSelectedHeaderFace);
      fl_rectf(0, y, SheetLayout::kRowHeaderWidth, SheetLayout::kRowHeight);
    }
    fl_color(kHeaderLine);
    fl_xyline(0, y + SheetLayout::kRowHeight - 1, SheetLayout::kRowHeaderWidth - 1);
    fl_color(kHeaderText);
    fl_draw(std::to_string(row).c_str(), 0, y, SheetLayout::kRowHeaderWidth - kCellMargin, SheetLayout::kRowHeight,
            FL_ALIGN_RIGHT | FL_ALIGN_INSIDE, nullptr, 0);
  }
  fl_pop_clip();
  fl_color(kHeaderLine);
  fl_yxline(SheetLayout::kRowHeaderWidth - 1, 0, gridBottom);
}

void SheetWindow::DrawSelection() {
  if (!selection_) return;
  const int x = SheetLayout::CellX(selection_->column, firstColumn_);
  const int y = SheetLayout::CellY(selection_->row, firstRow_);
  fl_push_clip(SheetLayout::kRowHeaderWidth, SheetLayout::kColumnHeaderHeight, w() - SheetLayout::kRowHeaderWidth,
               h() - SheetLayout::kStatusHeight - SheetLayout::kColumnHeaderHeight);
  fl_color(kSelectionFrame);
  // Two pixels wide, over the cell's grid lines.
  fl_rect(x - 1, y - 1, SheetLayout::kColumnWidth + 1, SheetLayout::kRowHeight + 1);
  fl_rect(x, y, SheetLayout::kColumnWidth - 1, SheetLayout::kRowHeight - 1);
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
  fl_draw(status_.c_str(), 8, y + 1, w() - 16, SheetLayout::kStatusHeight - 1, FL_ALIGN_LEFT | FL_ALIGN_INSIDE, nullptr,
          0);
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
