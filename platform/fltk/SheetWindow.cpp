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

// As the application measures it: the stored width holds the padding, and
// Calibri 11's digits are 7 pixels wide.
int SheetLayout::ColumnPixels(double characters) {
  return std::max(0, static_cast<int>((256 * characters + 18) / 256 * 7));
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

  // The frozen rows and columns, then the page holding the selection beside
  // them; at least one row of the page fits.
  const spreadsheet::Worksheet* sheet = status.sheet;
  const spreadsheet::Worksheet::Frozen frozen = sheet ? sheet->FrozenPanes() : spreadsheet::Worksheet::Frozen{};
  const int wholeRows = SheetLayout::RowsShown(h());
  const std::uint32_t frozenRows = std::min<std::uint32_t>(frozen.rows, static_cast<std::uint32_t>(wholeRows - 1));
  const std::uint32_t frozenColumns = std::min<std::uint32_t>(frozen.columns, spreadsheet::kMaxColumns - 1);
  const std::uint32_t page = static_cast<std::uint32_t>(wholeRows) - frozenRows;
  selection_ = status.selection;
  firstRow_ = frozenRows + 1;
  if (selection_ && selection_->row > frozenRows) firstRow_ += (selection_->row - frozenRows - 1) / page * page;
  const int gridWidth = w() - SheetLayout::kRowHeaderWidth;
  firstColumn_ = frozenColumns + 1;
  if (selection_ && selection_->column > frozenColumns)
    firstColumn_ = FirstColumnPage(sheet, frozenColumns, selection_->column, gridWidth);
  LayOutRows(frozenRows, firstRow_, h() - SheetLayout::kStatusHeight - SheetLayout::kColumnHeaderHeight);
  LayOutColumns(sheet, frozenColumns, firstColumn_, gridWidth);

  const int rowCount = static_cast<int>(rows_.size()), columnCount = static_cast<int>(columns_.size());
  cells_.assign(static_cast<std::size_t>(rowCount * columnCount), CellPicture{});
  if (status.sheet != nullptr) {
    spreadsheet::StyleTable& styles = status.sheet->Styles();
    for (int r = 0; r < rowCount; ++r) {
      for (int c = 0; c < columnCount; ++c) {
        const spreadsheet::CellPosition position{rows_[r].number, columns_[c].number};
        const spreadsheet::Cell* cell = sheet->Find(position);
        if (!cell || cell->kind == spreadsheet::CellKind::Empty) continue;
        CellPicture& picture = cells_[static_cast<std::size_t>(r * columnCount + c)];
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

int SheetWindow::ColumnWidth(const spreadsheet::Worksheet* sheet, std::uint32_t column) const {
  const std::optional<double> characters = sheet ? sheet->ColumnWidth(column) : std::nullopt;
  return characters ? SheetLayout::ColumnPixels(*characters) : SheetLayout::kDefaultColumnWidth;
}

// Pages of whole columns after the frozen ones, each as wide as the room
// they leave (at least one column a page): the first of the page holding `at`.
std::uint32_t SheetWindow::FirstColumnPage(const spreadsheet::Worksheet* sheet, std::uint32_t frozen, std::uint32_t at,
                                           int room) const {
  for (std::uint32_t c = 1; c <= frozen; ++c) room -= ColumnWidth(sheet, c);
  std::uint32_t start = frozen + 1;
  int used = 0;
  for (std::uint32_t c = start; c < at; ++c) {
    const int width = ColumnWidth(sheet, c);
    if (c != start && used + width > room) {
      start = c;
      used = 0;
    }
    used += width;
  }
  return at != start && used + ColumnWidth(sheet, at) > room ? at : start;
}

void SheetWindow::LayOutRows(std::uint32_t frozen, std::uint32_t first, int room) {
  rows_.clear();
  int at = SheetLayout::kColumnHeaderHeight;
  const int end = SheetLayout::kColumnHeaderHeight + room;
  for (std::uint32_t r = 1; r <= frozen; ++r, at += SheetLayout::kRowHeight)
    rows_.push_back({r, at, SheetLayout::kRowHeight});
  for (std::uint32_t r = first; at < end && r <= spreadsheet::kMaxRows; ++r, at += SheetLayout::kRowHeight)
    rows_.push_back({r, at, SheetLayout::kRowHeight});
}

void SheetWindow::LayOutColumns(const spreadsheet::Worksheet* sheet, std::uint32_t frozen, std::uint32_t first,
                                int room) {
  columns_.clear();
  int at = SheetLayout::kRowHeaderWidth;
  const int end = SheetLayout::kRowHeaderWidth + room;
  auto add = [&](std::uint32_t c) {
    const int width = ColumnWidth(sheet, c);
    if (width > 0) columns_.push_back({c, at, width});  // a hidden column takes no room
    at += width;
  };
  for (std::uint32_t c = 1; c <= frozen && at < end; ++c) add(c);
  for (std::uint32_t c = first; at < end && c <= spreadsheet::kMaxColumns; ++c) add(c);
}

std::optional<SheetWindow::Box> SheetWindow::CellBox(spreadsheet::CellPosition position) const {
  auto row = std::find_if(rows_.begin(), rows_.end(), [&](const Line& l) { return l.number == position.row; });
  auto column =
      std::find_if(columns_.begin(), columns_.end(), [&](const Line& l) { return l.number == position.column; });
  if (row == rows_.end() || column == columns_.end()) return std::nullopt;
  return Box{column->at, row->at, column->size, row->size};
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
  for (const Line& row : rows_) fl_xyline(SheetLayout::kRowHeaderWidth, row.at + row.size - 1, w());
  for (const Line& column : columns_)
    fl_yxline(column.at + column.size - 1, SheetLayout::kColumnHeaderHeight, gridBottom);
  const std::size_t columnCount = columns_.size();
  for (std::size_t r = 0; r < rows_.size(); ++r) {
    for (std::size_t c = 0; c < columnCount; ++c) {
      const CellPicture& cell = cells_[r * columnCount + c];
      if (cell.text.empty()) continue;
      const int x = columns_[c].at, y = rows_[r].at, width = columns_[c].size, height = rows_[r].size;
      fl_push_clip(x, y, width - 1, height - 1);
      fl_font(cell.font, cell.size);
      fl_color(cell.color);
      fl_draw(cell.text.c_str(), x + kCellMargin, y, width - 2 * kCellMargin, height - 1,
              cell.align | FL_ALIGN_INSIDE | FL_ALIGN_CLIP, nullptr, 0);
      fl_pop_clip();
    }
  }
  // The edges of the frozen panes, darker than the grid.
  fl_color(kHeaderLine);
  for (std::size_t r = 0; r + 1 < rows_.size(); ++r)
    if (rows_[r + 1].number != rows_[r].number + 1)
      fl_xyline(SheetLayout::kRowHeaderWidth, rows_[r].at + rows_[r].size - 1, w());
  for (std::size_t c = 0; c + 1 < columns_.size(); ++c)
    if (columns_[c].number < firstColumn_ && columns_[c + 1].number >= firstColumn_)
      fl_yxline(columns_[c].at + columns_[c].size - 1, SheetLayout::kColumnHeaderHeight, gridBottom);
  fl_pop_clip();
}

void SheetWindow::DrawHeaders() {
  const int gridBottom = h() - SheetLayout::kStatusHeight;
  fl_font(kHeaderFont, kHeaderFontSize);
  // The column letters.
  fl_color(kHeaderFace);
  fl_rectf(0, 0, w(), SheetLayout::kColumnHeaderHeight);
  for (const Line& column : columns_) {
    if (selection_ && selection_->column == column.number) {
      fl_color(kSelectedHeaderFace);
      fl_rectf(column.at, 0, column.size, SheetLayout::kColumnHeaderHeight);
    }
    fl_color(kHeaderLine);
    fl_yxline(column.at + column.size - 1, 0, SheetLayout::kColumnHeaderHeight - 1);
    fl_color(kHeaderText);
    fl_push_clip(column.at, 0, column.size - 1, SheetLayout::kColumnHeaderHeight);
    fl_draw(spreadsheet::ColumnLetters(column.number).c_str(), column.at, 0, column.size,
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
  for (const Line& row : rows_) {
    if (selection_ && selection_->row == row.number) {
      fl_color(kSelectedHeaderFace);
      fl_rectf(0, row.at, SheetLayout::kRowHeaderWidth, row.size);
    }
    fl_color(kHeaderLine);
    fl_xyline(0, row.at + row.size - 1, SheetLayout::kRowHeaderWidth - 1);
    fl_color(kHeaderText);
    fl_draw(std::to_string(row.number).c_str(), 0, row.at, SheetLayout::kRowHeaderWidth - kCellMargin, row.size,
            FL_ALIGN_RIGHT | FL_ALIGN_INSIDE, nullptr, 0);
  }
  fl_pop_clip();
  fl_color(kHeaderLine);
  fl_yxline(SheetLayout::kRowHeaderWidth - 1, 0, gridBottom);
}

void SheetWindow::DrawSelection() {
  if (!selection_) return;
  const std::optional<Box> box = CellBox(*selection_);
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
