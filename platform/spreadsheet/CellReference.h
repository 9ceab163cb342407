// A1-style references of single cells ("C1234", "$C$1234", "xfd1048576"),
// read and written without allocation.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/win32/Types.h"

namespace platform::spreadsheet {

inline constexpr std::uint32_t kMaxRows = 1048576;
inline constexpr std::uint32_t kMaxColumns = 16384;

struct CellPosition {
  std::uint32_t row = 0;     // 1-based
  std::uint32_t column = 0;  // 1-based
};

// True when text is exactly one cell reference within the sheet's bounds;
// column letters in either case, each part optionally marked absolute with '$'.
bool ParseCellReference(std::basic_string_view<OLECHAR> text, CellPosition& position);
bool ParseCellReference(std::string_view text, CellPosition& position);

// Writes the column's letters ("C", "AA") into out, which must hold 4
// characters; returns their number (no NUL is written).
std::size_t FormatColumnLetters(std::uint32_t column, char* out);
// Writes the reference ("C1234") into out, which must hold 16 characters;
// returns its length.
std::size_t FormatCellReference(CellPosition position, char* out);

}  // namespace platform::spreadsheet
