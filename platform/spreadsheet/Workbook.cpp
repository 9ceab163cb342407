#include "platform/spreadsheet/Workbook.h"

namespace platform::spreadsheet {

Worksheet::Worksheet(Workbook& workbook, std::u16string name, std::string part, bool holdsCells)
    : workbook_(workbook), name_(std::move(name)), part_(std::move(part)), holdsCells_(holdsCells) {}

pugi::xml_node& Worksheet::RowSource(std::uint32_t row) {
  if (row > rowSources_.size()) rowSources_.resize(row);
  return rowSources_[row - 1];
}

Cell& Worksheet::At(CellPosition position) {
  if (position.row > rowSources_.size()) rowSources_.resize(position.row);
  if (position.column > columns_.size()) columns_.resize(position.column);
  std::vector<Cell>& column = columns_[position.column - 1];
  if (position.row > column.size()) column.resize(position.row);
  return column[position.row - 1];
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

void Worksheet::SetText(CellPosition position, std::u16string_view text) {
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
