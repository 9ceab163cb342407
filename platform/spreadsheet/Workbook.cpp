#include "platform/spreadsheet/Workbook.h"

#include <algorithm>
#include <functional>

#include "platform/spreadsheet/XmlPart.h"

namespace platform::spreadsheet {

Worksheet::Worksheet(Workbook& workbook, std::basic_string<OLECHAR> name, std::string part, bool holdsCells)
    : workbook_(workbook), name_(std::move(name)), part_(std::move(part)), holdsCells_(holdsCells) {}

const Cell* ColumnCells::Search(std::uint32_t row) const {
  auto found = std::lower_bound(rows_.begin(), rows_.end(), row);
  return found != rows_.end() && *found == row ? &cells_[static_cast<std::size_t>(found - rows_.begin())] : nullptr;
}

Cell& ColumnCells::At(std::uint32_t row) {
  // A cell put again, as the export's format and select after its write, is found at once.
  if (const Cell* found = Find(row)) return cells_[static_cast<std::size_t>(found - cells_.data())];
  if (rows_.empty() || rows_.back() < row) return Append(row);
  auto found = std::lower_bound(rows_.begin(), rows_.end(), row);
  const std::size_t index = static_cast<std::size_t>(found - rows_.begin());
  if (*found != row) {
    rows_.insert(found, row);
    cells_.insert(cells_.begin() + static_cast<std::ptrdiff_t>(index), Cell{});
  }
  return cells_[index];
}

Cell& ColumnCells::Append(std::uint32_t row) {
  cells_.emplace_back();
  rows_.push_back(row);
  return cells_.back();
}

void ColumnCells::Sort() {
  if (std::is_sorted(rows_.begin(), rows_.end(), std::less_equal<std::uint32_t>())) return;
  std::vector<std::size_t> order(rows_.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return rows_[a] < rows_[b]; });
  std::vector<std::uint32_t> rows;
  std::vector<Cell> cells;
  rows.reserve(order.size());
  cells.reserve(order.size());
  for (std::size_t i : order) {
    if (!rows.empty() && rows.back() == rows_[i]) {
      cells.back() = std::move(cells_[i]);  // the same cell again: the later one holds
      continue;
    }
    rows.push_back(rows_[i]);
    cells.push_back(std::move(cells_[i]));
  }
  rows_ = std::move(rows);
  cells_ = std::move(cells);
}

Cell& Worksheet::At(CellPosition position) {
  if (position.column > columns_.size()) columns_.resize(position.column);
  return columns_[position.column - 1].At(position.row);
}

Cell& Worksheet::ReadCell(CellPosition position) {
  if (position.column > columns_.size()) columns_.resize(position.column);
  return columns_[position.column - 1].Append(position.row);
}

void Worksheet::FinishReading() {
  for (ColumnCells& column : columns_) column.Sort();
}

std::vector<Worksheet::PlacedCell> Worksheet::CellsByRow() const {
  std::size_t count = 0;
  for (const ColumnCells& column : columns_) count += column.Size();
  std::vector<PlacedCell> cells;
  cells.reserve(count);
  for (std::uint32_t c = 0; c < columns_.size(); ++c)
    for (std::size_t i = 0; i < columns_[c].Size(); ++i)
      cells.push_back({{columns_[c].RowAt(i), c + 1}, &columns_[c].CellAt(i)});
  // Columns were taken in order, so a stable sort by row keeps each row's columns in order.
  std::stable_sort(cells.begin(), cells.end(),
                   [](const PlacedCell& a, const PlacedCell& b) { return a.position.row < b.position.row; });
  return cells;
}

std::uint32_t Worksheet::LastRowWithValue(std::uint32_t first, std::uint32_t last) const {
  std::uint32_t row = 0;
  for (std::uint32_t c = first; c <= last && c <= columns_.size(); ++c) {
    const ColumnCells& column = columns_[c - 1];
    for (std::size_t i = column.Size(); i-- > 0;)
      if (column.CellAt(i).kind != CellKind::Empty) {
        row = std::max(row, column.RowAt(i));
        break;
      }
  }
  return row;
}

std::optional<double> Worksheet::ColumnWidth(std::uint32_t column) const {
  const pugi::xml_node root = document_.document_element();
  for (pugi::xml_node cols : root.children()) {
    if (LocalName(cols.name()) != "cols") continue;
    for (pugi::xml_node col : cols.children()) {
      if (LocalName(col.name()) != "col" || column < col.attribute("min").as_uint() ||
          column > col.attribute("max").as_uint())
        continue;
      if (col.attribute("hidden").as_bool()) return 0.0;
      if (col.attribute("width")) return col.attribute("width").as_double();
    }
  }
  const pugi::xml_attribute standard = ChildByLocalName(root, "sheetFormatPr").attribute("defaultColWidth");
  if (standard) return standard.as_double();
  return std::nullopt;
}

Worksheet::Frozen Worksheet::FrozenPanes() const {
  const pugi::xml_node view =
      ChildByLocalName(ChildByLocalName(document_.document_element(), "sheetViews"), "sheetView");
  const pugi::xml_node pane = ChildByLocalName(view, "pane");
  const std::string_view state = pane.attribute("state").value();
  if (state != "frozen" && state != "frozenSplit") return {};
  return {pane.attribute("ySplit").as_uint(), pane.attribute("xSplit").as_uint()};
}

StyleTable& Worksheet::Styles() { return workbook_.Styles(); }

std::uint32_t Worksheet::StyleOf(CellPosition position) const {
  const Cell* cell = Find(position);
  return cell ? cell->style : workbook_.Styles().FromFile(0);
}

Cell& Worksheet::Change(CellPosition position) {
  changed_ = true;
  workbook_.MarkChanged();
  return At(position);
}

void Worksheet::SetText(CellPosition position, std::basic_string_view<OLECHAR> text) {
  Cell& cell = Change(position);
  cell.kind = CellKind::Text;
  cell.text.assign(text);
  cell.source = {};
}

void Worksheet::SetNumber(CellPosition position, double value) {
  Cell& cell = Change(position);
  cell.kind = CellKind::Number;
  cell.number = value;
  cell.text.clear();
  cell.source = {};
}

void Worksheet::SetBoolean(CellPosition position, bool value) {
  Cell& cell = Change(position);
  cell.kind = CellKind::Boolean;
  cell.number = value ? 1 : 0;
  cell.text.clear();
  cell.source = {};
}

void Worksheet::Clear(CellPosition position) {
  if (!Find(position)) return;
  Cell& cell = Change(position);
  cell.kind = CellKind::Empty;
  cell.text.clear();
  cell.source = {};
}

void Worksheet::SetStyle(CellPosition position, std::uint32_t style) { Change(position).style = style; }

}  // namespace platform::spreadsheet
