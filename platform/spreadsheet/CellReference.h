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
// True when text is two such references joined by ':' ("A2:A10001", either
// corner first): first is then the area's top left cell, last its bottom right.
bool ParseAreaReference(std::basic_string_view<OLECHAR> text, CellPosition& first, CellPosition& last);
// The usual reference, one letter and a row ("C1234"), as ParseCellReference
// reads it; false for any other text, which ParseCellReference still reads.
// Inline, for the worksheet's quick Range.
// Pays: see doc/performance.md (quick calls).
template <class Char>
bool ParseUsualCellReference(std::basic_string_view<Char> text, CellPosition& position) {
  const Char* p = text.data();
  const std::size_t n = text.size();
  // Up to 7 digits, and a row that does not start with 0.
  if (n < 2 || n > 8) return false;
  const unsigned letter = (static_cast<unsigned>(p[0]) | 0x20u) - 'a';
  const unsigned lead = static_cast<unsigned>(p[1]) - '1';
  if (letter >= 26 || lead >= 9) return false;
  std::uint32_t row = lead + 1;
  std::size_t i = 2;
  for (unsigned digit; i < n && (digit = static_cast<unsigned>(p[i]) - '0') <= 9; ++i) row = row * 10 + digit;
  if (i != n || row > kMaxRows) return false;
  position = {row, letter + 1};
  return true;
}

// Writes the column's letters ("C", "AA") into out, which must hold 4
// characters; returns their number (no NUL is written).
std::size_t FormatColumnLetters(std::uint32_t column, char* out);
// Writes the reference ("C1234") into out, which must hold 16 characters;
// returns its length.
std::size_t FormatCellReference(CellPosition position, char* out);

}  // namespace platform::spreadsheet
