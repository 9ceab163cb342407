// The workbook model: sheets of cells with their formats, as read from an
// Office Open XML file and changed through the application's objects.
// Everything the model does not change is kept as the file had it: the package's
// other parts byte for byte, and within a changed sheet every element but its
// cells, dimension and selection.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "platform/com/HResult.h"
#include "platform/spreadsheet/CellReference.h"
#include "platform/spreadsheet/Package.h"
#include "platform/spreadsheet/StyleTable.h"

namespace platform::spreadsheet {

enum class CellKind : std::uint8_t { Empty, Text, Number, Boolean, Error };

struct Cell {
  CellKind kind = CellKind::Empty;
  std::uint32_t style = 0;  // a StyleTable id
  double number = 0;        // Number; Boolean as 0 or 1
  std::u16string text;      // Text; Error as its name ("#N/A")
  // The cell's element in the opened file while its value is unchanged:
  // written back as it was (formulas included), with only its format updated.
  pugi::xml_node source;
};

class Workbook;

class Worksheet {
 public:
  Worksheet(Workbook& workbook, std::u16string name, std::string part, bool holdsCells);

  const std::u16string& Name() const { return name_; }
  // False for a chart or dialog sheet: it has no cells.
  bool HoldsCells() const { return holdsCells_; }
  // The cell, or nullptr where nothing was ever put.
  const Cell* Find(CellPosition position) const {
    if (position.column > columns_.size()) return nullptr;
    const std::vector<Cell>& column = columns_[position.column - 1];
    return position.row <= column.size() ? &column[position.row - 1] : nullptr;
  }
  // The style id of the cell's format (the file's format 0 for a cell never put).
  std::uint32_t StyleOf(CellPosition position) const;

  void SetText(CellPosition position, std::u16string_view text);
  void SetNumber(CellPosition position, double value);
  void SetBoolean(CellPosition position, bool value);
  void Clear(CellPosition position);
  void SetStyle(CellPosition position, std::uint32_t style);
  void Select(CellPosition position) { selection_ = position; }
  const std::optional<CellPosition>& Selection() const { return selection_; }

  bool Changed() const { return changed_; }
  // The formats of the workbook the sheet belongs to.
  StyleTable& Styles();

  // For the file reader and writer.
  const std::string& Part() const { return part_; }
  pugi::xml_document& Document() { return document_; }
  Cell& At(CellPosition position);
  // The row's element in the opened file (height, hidden, ...); null for a new row.
  pugi::xml_node& RowSource(std::uint32_t row);
  pugi::xml_node RowSource(std::uint32_t row) const { return row <= rowSources_.size() ? rowSources_[row - 1] : pugi::xml_node(); }
  // The rows and columns that may hold a cell or a row element: 1 .. count.
  std::uint32_t RowCount() const { return static_cast<std::uint32_t>(rowSources_.size()); }
  std::uint32_t ColumnCount() const { return static_cast<std::uint32_t>(columns_.size()); }

 private:
  Cell& Change(CellPosition position);

  Workbook& workbook_;
  std::u16string name_;
  std::string part_;
  bool holdsCells_;
  pugi::xml_document document_;  // the sheet's part as read
  // Cells by column, then row: the program's searches read down a column, so
  // its cells lie next to each other instead of one row block apart.
  std::vector<std::vector<Cell>> columns_;  // index column - 1, then row - 1
  std::vector<pugi::xml_node> rowSources_;  // index row - 1; as long as the longest column
  std::optional<CellPosition> selection_;
  bool changed_ = false;
};

class Workbook {
 public:
  // Loads the workbook file at the POSIX path. HRESULT_FROM_WIN32(ERROR_BAD_FORMAT)
  // for a zip package that is not a workbook; see ReadPackage for the others.
  static HRESULT Open(const std::string& path, std::unique_ptr<Workbook>& workbook);
  // Writes the workbook back to its file, atomically.
  HRESULT Save();

  const std::string& Path() const { return path_; }
  std::size_t SheetCount() const { return sheets_.size(); }
  Worksheet& Sheet(std::size_t index) { return *sheets_[index]; }
  std::size_t ActiveSheet() const { return activeSheet_; }
  StyleTable& Styles() { return styles_; }
  // True once a value or a format was put since the file was opened.
  bool Changed() const { return changed_; }
  void MarkChanged() { changed_ = true; }

 private:
  explicit Workbook(std::string path) : path_(std::move(path)) {}
  HRESULT Load();

  std::string path_;
  std::vector<PackageEntry> entries_;
  std::vector<std::unique_ptr<Worksheet>> sheets_;
  std::size_t activeSheet_ = 0;
  StyleTable styles_;
  // Zip entry names of the parts a save may change, add or drop.
  std::string stylesPart_;
  std::string calcChainPart_;  // empty when the workbook has none
  std::string contentTypesPart_;
  std::string workbookRelsPart_;
  bool changed_ = false;
};

}  // namespace platform::spreadsheet
