#include "platform/spreadsheet/CellReference.h"

#include <algorithm>

namespace platform::spreadsheet {
namespace {

template <class Char>
bool ParseAny(std::basic_string_view<Char> text, CellPosition& position) {
  const Char* p = text.data();
  const std::size_t n = text.size();
  // "A1" to "$XFD$1048576": anything shorter or longer is no reference.
  if (n < 2 || n > 12) return false;
  std::size_t i = p[0] == '$' ? 1 : 0;
  // Folding one bit maps exactly the ASCII letters, of either case, onto 0...25.
  const std::size_t letters = i;
  std::uint32_t column = 0;
  for (unsigned letter; i < n && (letter = (static_cast<unsigned>(p[i]) | 0x20u) - 'a') < 26; ++i)
    column = column * 26 + letter + 1;
  if (i == letters || i - letters > 3 || column > kMaxColumns) return false;
  if (i < n && p[i] == '$') ++i;
  if (i == n || p[i] == '0' || n - i > 7) return false;
  std::uint32_t row = 0;
  for (; i < n; ++i) {
    const unsigned digit = static_cast<unsigned>(p[i]) - '0';
    if (digit > 9) return false;
    row = row * 10 + digit;
  }
  if (row > kMaxRows) return false;
  position = {row, column};
  return true;
}

// The usual reference on its short path; any other text goes to ParseAny.
template <class Char>
bool Parse(std::basic_string_view<Char> text, CellPosition& position) {
  return ParseUsualCellReference(text, position) || ParseAny(text, position);
}

}  // namespace

bool ParseCellReference(std::basic_string_view<OLECHAR> text, CellPosition& position) { return Parse(text, position); }
bool ParseCellReference(std::string_view text, CellPosition& position) { return Parse(text, position); }

bool ParseAreaReference(std::basic_string_view<OLECHAR> text, CellPosition& first, CellPosition& last) {
  const std::size_t colon = text.find(OLECHAR{':'});
  if (colon == text.npos) return false;
  CellPosition one, other;
  if (!Parse(text.substr(0, colon), one) || !Parse(text.substr(colon + 1), other)) return false;
  first = {std::min(one.row, other.row), std::min(one.column, other.column)};
  last = {std::max(one.row, other.row), std::max(one.column, other.column)};
  return true;
}

std::size_t FormatColumnLetters(std::uint32_t column, char* out) {
  char letters[4];
  std::size_t count = 0;
  for (; column > 0 && count < 4; column = (column - 1) / 26)
    letters[count++] = static_cast<char>('A' + (column - 1) % 26);
  std::size_t length = 0;
  while (count > 0) out[length++] = letters[--count];
  return length;
}

std::size_t FormatCellReference(CellPosition position, char* out) {
  std::size_t length = FormatColumnLetters(position.column, out);
  char digits[10];
  std::size_t digitCount = 0;
  for (std::uint32_t row = position.row; row > 0 && digitCount < 10; row /= 10)
    digits[digitCount++] = static_cast<char>('0' + row % 10);
  while (digitCount > 0) out[length++] = digits[--digitCount];
  out[length] = '\0';
  return length;
}

}  // namespace platform::spreadsheet
