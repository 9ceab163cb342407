// The workbook model: sheets of cells with their formats, as read from an
// Office Open XML file and changed through the application's objects.
// Everything the model does not change is kept as the file had it: the package's
// other parts byte for byte, and within a changed sheet every element but its
// cells, dimension and selection.
// Unlike Excel, which widens a filter over a header row when it is next
// applied, a save widens it at once: the filter of a changed sheet grows down
// to the last row holding a value in its columns, and the workbook's hidden
// name of that filter (_xlnm._FilterDatabase) with it.
#pragma once

#include <map>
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
  std::uint32_t style = 0;          // a StyleTable id
  double number = 0;                // Number; Boolean as 0 or 1
  std::basic_string<OLECHAR> text;  // Text; Error as its name ("#N/A")
  // The cell's element in the opened file while its value is unchanged:
  // written back as it was (formulas included), with only its format updated.
  pugi::xml_node source;
};

class Workbook;

// The cells of one column that hold something, by row. Memory grows with the
// cells present, never with their row numbers.
class ColumnCells {
 public:
  const Cell* Find(std::uint32_t row) const {
    const std::size_t count = rows_.size();
    // A column filled from the top down holds row r at index r - 1, or at
    // r - first row: the searches down a column of the cross-check hit at once.
    if (row - 1 < count && rows_[row - 1] == row) return &cells_[row - 1];
    if (count != 0 && row >= rows_[0] && row - rows_[0] < count && rows_[row - rows_[0]] == row)
      return &cells_[row - rows_[0]];
    return Search(row);
  }
  Cell& At(std::uint32_t row);  // made empty where none was
  std::size_t Size() const { return rows_.size(); }
  std::uint32_t RowAt(std::size_t index) const { return rows_[index]; }
  const Cell& CellAt(std::size_t index) const { return cells_[index]; }
  // For the reader: appends in any order; Sort orders them once, the cell put
  // last winning where a row came twice.
  Cell& Append(std::uint32_t row);
  void Sort();

 private:
  const Cell* Search(std::uint32_t row) const;

  std::vector<std::uint32_t> rows_;  // ascending (once sorted)
  std::vector<Cell> cells_;          // in the order of rows_
};

class Worksheet {
 public:
  Worksheet(Workbook& workbook, std::basic_string<OLECHAR> name, std::string part, bool holdsCells);

  const std::basic_string<OLECHAR>& Name() const { return name_; }
  // False for a chart or dialog sheet: it has no cells.
  bool HoldsCells() const { return holdsCells_; }
  // The cell, or nullptr where nothing was ever put.
  const Cell* Find(CellPosition position) const {
    if (position.column - 1 >= columns_.size()) return nullptr;
    return columns_[position.column - 1].Find(position.row);
  }
  // The style id of the cell's format (the file's format 0 for a cell never put).
  std::uint32_t StyleOf(CellPosition position) const;

  void SetText(CellPosition position, std::basic_string_view<OLECHAR> text);
  void SetNumber(CellPosition position, double value);
  void SetBoolean(CellPosition position, bool value);
  void Clear(CellPosition position);
  void SetStyle(CellPosition position, std::uint32_t style);
  void Select(CellPosition position) { selection_ = position; }
  const std::optional<CellPosition>& Selection() const { return selection_; }

  // The sheet's layout as its file has it: a column's width in characters as
  // stored (its <col> element's, else the sheet's default; 0 when hidden;
  // nullopt when the file gives none), and the rows and columns frozen at the
  // top and left of its first view.
  std::optional<double> ColumnWidth(std::uint32_t column) const;
  struct Frozen {
    std::uint32_t rows = 0, columns = 0;
  };
  Frozen FrozenPanes() const;

  bool Changed() const { return changed_; }
  // The formats of the workbook the sheet belongs to.
  StyleTable& Styles();

  // For the file reader and writer.
  const std::string& Part() const { return part_; }
  pugi::xml_document& Document() { return document_; }
  Cell& At(CellPosition position);
  // A cell of the file, in file order; FinishReading then orders them.
  Cell& ReadCell(CellPosition position);
  void FinishReading();
  // The row elements of the opened file (height, hidden, ...), by row number.
  void SetRowSource(std::uint32_t row, pugi::xml_node element) { rowSources_[row] = element; }
  const std::map<std::uint32_t, pugi::xml_node>& RowSources() const { return rowSources_; }
  struct PlacedCell {
    CellPosition position;
    const Cell* cell;
  };
  // Every cell held, in row order and within a row by column.
  std::vector<PlacedCell> CellsByRow() const;
  // The last row holding a value (not only a format) in columns first to
  // last; 0 when none does.
  std::uint32_t LastRowWithValue(std::uint32_t first, std::uint32_t last) const;

 private:
  Cell& Change(CellPosition position);

  Workbook& workbook_;
  std::basic_string<OLECHAR> name_;
  std::string part_;
  bool holdsCells_;
  pugi::xml_document document_;  // the sheet's part as read
  // Cells by column, then row: the program's searches read down a column, so
  // its cells lie next to each other instead of one row apart.
  std::vector<ColumnCells> columns_;  // index column - 1, up to the last column holding a cell
  std::map<std::uint32_t, pugi::xml_node> rowSources_;
  std::optional<CellPosition> selection_;
  bool changed_ = false;
};

// What the XML parts of a workbook may take once parsed (XmlMemoryEstimate),
// together with the copy of a shared string that each cell naming it holds:
// a sheet of some hundred thousand cells fits; a part of millions of tiny
// elements, or a long shared string named by many cells, is refused.
inline constexpr std::size_t kXmlMemoryLimit = std::size_t(40) << 20;

class Workbook {
 public:
  // Loads the workbook file at the POSIX path. HRESULT_FROM_WIN32(ERROR_BAD_FORMAT)
  // for a zip package that is not a workbook, HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE)
  // for XML parts beyond kXmlMemoryLimit, E_OUTOFMEMORY when memory runs out;
  // see ReadPackage for the others.
  static HRESULT Open(const std::string& path, std::unique_ptr<Workbook>& workbook);
  // Writes the workbook back to its file, atomically; in time and memory
  // proportional to the cells held. E_OUTOFMEMORY when memory runs out; see
  // WritePackageAtomically for the others.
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
  HRESULT Write();

  std::string path_;
  std::vector<PackageEntry> entries_;
  std::vector<std::unique_ptr<Worksheet>> sheets_;
  std::size_t activeSheet_ = 0;
  StyleTable styles_;
  // Zip entry names of the parts a save may change, add or drop.
  std::string workbookPart_;
  std::string stylesPart_;
  std::string calcChainPart_;  // empty when the workbook has none
  std::string contentTypesPart_;
  std::string workbookRelsPart_;
  bool changed_ = false;
};

}  // namespace platform::spreadsheet
