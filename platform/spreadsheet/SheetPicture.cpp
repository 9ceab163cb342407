#include "platform/spreadsheet/SheetPicture.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/spreadsheet/CellTextCodec.h"

namespace platform::spreadsheet {

namespace {

// Points at 96 pixels an inch.
int PixelsOf(double points) { return std::max(1, static_cast<int>(std::lround(points * 96.0 / 72.0))); }

std::string NumberText(double value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

CellPicture PictureOf(const Cell& cell, const CellStyle& style) {
  CellPicture picture;
  bool number = false;
  switch (cell.kind) {
    case CellKind::Text:
    case CellKind::Error:
      picture.text = Utf16ToUtf8(cell.text);
      break;
    case CellKind::Number:
      picture.text = NumberText(cell.number);
      number = true;
      break;
    case CellKind::Boolean:
      picture.text = cell.number != 0 ? "TRUE" : "FALSE";
      break;
    case CellKind::Empty:
      break;
  }
  picture.fontName = Utf16ToUtf8(style.font.name);
  picture.bold = style.font.bold;
  picture.italic = style.font.italic;
  picture.size = PixelsOf(style.font.size);
  picture.color = style.font.color;
  switch (style.horizontal) {
    case xlHAlignLeft:
      picture.align = TextAlign::kLeft;
      break;
    case xlHAlignCenter:
      picture.align = TextAlign::kCenter;
      break;
    case xlHAlignRight:
      picture.align = TextAlign::kRight;
      break;
    default:  // general: numbers to the right, everything else to the left
      picture.align = number ? TextAlign::kRight : TextAlign::kLeft;
      break;
  }
  return picture;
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

int SheetLayout::LetterRoom(std::uint32_t column) {
  return 2 * kCellMargin + kLetterWidth * static_cast<int>(ColumnLetters(column).size());
}

void SheetPicture::Take(const ApplicationStatus& status, int width, int height) {
  title_ = status.workbookName.empty() ? "Spreadsheet" : status.workbookName;

  // The frozen rows and columns, then the page holding the selection beside
  // them; at least one row of the page fits.
  const Worksheet* sheet = status.sheet;
  const Worksheet::Frozen frozen = sheet ? sheet->FrozenPanes() : Worksheet::Frozen{};
  const int wholeRows = SheetLayout::RowsShown(height);
  const std::uint32_t frozenRows = std::min<std::uint32_t>(frozen.rows, static_cast<std::uint32_t>(wholeRows - 1));
  const std::uint32_t frozenColumns = std::min<std::uint32_t>(frozen.columns, kMaxColumns - 1);
  const std::uint32_t page = static_cast<std::uint32_t>(wholeRows) - frozenRows;
  selection_ = status.selection;
  firstRow_ = frozenRows + 1;
  if (selection_ && selection_->row > frozenRows) firstRow_ += (selection_->row - frozenRows - 1) / page * page;
  const int gridWidth = width - SheetLayout::kRowHeaderWidth;
  firstColumn_ = frozenColumns + 1;
  if (selection_ && selection_->column > frozenColumns)
    firstColumn_ = FirstColumnPage(sheet, frozenColumns, selection_->column, gridWidth);
  LayOutRows(frozenRows, firstRow_, height - SheetLayout::kStatusHeight - SheetLayout::kColumnHeaderHeight);
  LayOutColumns(sheet, frozenColumns, firstColumn_, gridWidth);

  cells_.assign(rows_.size() * columns_.size(), CellPicture{});
  if (status.sheet != nullptr) {
    StyleTable& styles = status.sheet->Styles();
    for (std::size_t r = 0; r < rows_.size(); ++r) {
      for (std::size_t c = 0; c < columns_.size(); ++c) {
        const Cell* cell = sheet->Find(CellPosition{rows_[r].number, columns_[c].number});
        if (cell && cell->kind != CellKind::Empty)
          cells_[r * columns_.size() + c] = PictureOf(*cell, styles.Get(cell->style));
      }
    }
  }

  status_ = "Cells written: " + std::to_string(status.activity.cellsWritten);
  if (selection_) status_ += "    Selected: " + ReferenceText(*selection_);
}

int SheetPicture::ColumnWidth(const Worksheet* sheet, std::uint32_t column) {
  const std::optional<double> characters = sheet ? sheet->ColumnWidth(column) : std::nullopt;
  return characters ? SheetLayout::ColumnPixels(*characters) : SheetLayout::kDefaultColumnWidth;
}

// Pages of whole columns after the frozen ones, each as wide as the room
// they leave (at least one column a page): the first of the page holding `at`.
std::uint32_t SheetPicture::FirstColumnPage(const Worksheet* sheet, std::uint32_t frozen, std::uint32_t at, int room) {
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

void SheetPicture::LayOutRows(std::uint32_t frozen, std::uint32_t first, int room) {
  rows_.clear();
  int at = SheetLayout::kColumnHeaderHeight;
  const int end = SheetLayout::kColumnHeaderHeight + room;
  for (std::uint32_t r = 1; r <= frozen; ++r, at += SheetLayout::kRowHeight)
    rows_.push_back({r, at, SheetLayout::kRowHeight, SheetLayout::kRowHeight});
  for (std::uint32_t r = first; at < end && r <= kMaxRows; ++r, at += SheetLayout::kRowHeight)
    rows_.push_back({r, at, SheetLayout::kRowHeight, std::min(SheetLayout::kRowHeight, end - at)});
}

void SheetPicture::LayOutColumns(const Worksheet* sheet, std::uint32_t frozen, std::uint32_t first, int room) {
  columns_.clear();
  int at = SheetLayout::kRowHeaderWidth;
  const int end = SheetLayout::kRowHeaderWidth + room;
  // A hidden column takes no room; one cut by the edge shows only where its
  // letters fit, unless it is the first of the page.
  auto add = [&](std::uint32_t c, bool firstOfPage) {
    const int width = ColumnWidth(sheet, c);
    const int shown = std::min(width, end - at);
    const bool added = width > 0 && (shown == width || firstOfPage || shown >= SheetLayout::LetterRoom(c));
    if (added) columns_.push_back({c, at, width, shown});
    at += width;
    return added;
  };
  for (std::uint32_t c = 1; c <= frozen && at < end; ++c) add(c, false);
  bool pageShown = false;
  for (std::uint32_t c = first; at < end && c <= kMaxColumns; ++c) pageShown = add(c, !pageShown) || pageShown;
}

int SheetPicture::GridRight() const {
  return columns_.empty() ? SheetLayout::kRowHeaderWidth : columns_.back().at + columns_.back().shown;
}

std::optional<SheetPicture::Box> SheetPicture::CellBox(CellPosition position) const {
  auto row = std::find_if(rows_.begin(), rows_.end(), [&](const Line& l) { return l.number == position.row; });
  auto column =
      std::find_if(columns_.begin(), columns_.end(), [&](const Line& l) { return l.number == position.column; });
  if (row == rows_.end() || column == columns_.end()) return std::nullopt;
  return Box{column->at, row->at, column->size, row->size};
}

std::optional<int> SheetPicture::FrozenRowsEdge() const {
  for (std::size_t r = 0; r + 1 < rows_.size(); ++r)
    if (rows_[r + 1].number != rows_[r].number + 1) return rows_[r].at + rows_[r].size - 1;
  return std::nullopt;
}

std::optional<int> SheetPicture::FrozenColumnsEdge() const {
  for (std::size_t c = 0; c + 1 < columns_.size(); ++c)
    if (columns_[c].number < firstColumn_ && columns_[c + 1].number >= firstColumn_)
      return columns_[c].at + columns_[c].size - 1;
  return std::nullopt;
}

}  // namespace platform::spreadsheet
