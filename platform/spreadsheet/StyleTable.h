// The workbook's cell formats: the file's styles part as it was read, and the
// formats the model derives from them when a font or an alignment is put.
// Cells refer to formats by a style id: ids below the file's count of cell
// formats are those formats themselves; derived ones follow. Only derived
// formats that cells still use at save time reach the file, appended after the
// file's own fonts and cell formats, which stay as they were.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "platform/win32/Types.h"

namespace platform::spreadsheet {

struct CellFont {
  std::basic_string<OLECHAR> name = OLESTR("Calibri");
  double size = 11;
  std::uint32_t color = 0;  // the application's BGR integer: 255 is red
  bool bold = false;
  bool italic = false;
  bool operator==(const CellFont&) const = default;
};

// Horizontal alignments as the application numbers them.
inline constexpr std::int32_t xlHAlignGeneral = 1;
inline constexpr std::int32_t xlHAlignLeft = -4131;
inline constexpr std::int32_t xlHAlignCenter = -4108;
inline constexpr std::int32_t xlHAlignRight = -4152;
// The file's name of an alignment constant; nullptr for a value that is none.
const char* HorizontalAlignmentName(std::int32_t constant);

struct CellStyle {
  std::uint32_t baseXf = 0;  // the file's cell format it derives from
  CellFont font;             // the font the cell shows
  bool fontSet = false;      // font put through the model
  std::int32_t horizontal = xlHAlignGeneral;
  bool horizontalSet = false;  // alignment put through the model
};

class StyleTable {
 public:
  // Reads a styles part; false when it is not a style sheet.
  bool Load(std::string_view xml);
  // For a package without a styles part: one default format, written as a new part if needed.
  void LoadDefault();
  bool IsNewPart() const { return newPart_; }

  // The style id of the file's cell format xf (format 0 for an index the file lacks).
  std::uint32_t FromFile(std::uint32_t xf) const { return xf < fileXfCount_ ? xf : 0; }
  const CellStyle& Get(std::uint32_t id) const { return styles_[id]; }
  std::uint32_t WithFont(std::uint32_t id, const CellFont& font);
  std::uint32_t WithHorizontal(std::uint32_t id, std::int32_t constant);

  // Saving: BeginSave, then XfFor for every cell written, then EndSave, which
  // gives the new styles part, or nothing when the file's part still fits.
  void BeginSave();
  std::uint32_t XfFor(std::uint32_t id);
  std::optional<std::string> EndSave();

 private:
  std::uint32_t Intern(const CellStyle& style);

  pugi::xml_document document_;
  bool newPart_ = false;
  std::uint32_t fileXfCount_ = 0;
  std::uint32_t fileFontCount_ = 0;
  std::vector<CellStyle> styles_;
  // During a save: the file format index of each style id (-1: not yet given one),
  // and the derived formats and fonts to append.
  std::vector<std::int64_t> xfOfStyle_;
  std::vector<std::uint32_t> newXfs_;  // style ids
  std::vector<CellFont> newFonts_;
};

}  // namespace platform::spreadsheet
