#include "platform/spreadsheet/CellReference.h"

namespace platform::spreadsheet {
namespace {

template <class Char>
bool Parse(std::basic_string_view<Char> text, CellPosition& position) {
  std::size_t i = 0, n = text.size();
  if (i < n && text[i] == '$') ++i;
  std::uint32_t column = 0;
  std::size_t letters = 0;
  for (; i < n && letters < 4; ++i, ++letters) {
    Char c = text[i];
    if (c >= 'a' && c <= 'z') c = static_cast<Char>(c - 'a' + 'A');
    if (c < 'A' || c > 'Z') break;
    column = column * 26 + static_cast<std::uint32_t>(c - 'A' + 1);
  }
  if (letters == 0 || column > kMaxColumns) return false;
  if (i < n && text[i] == '$') ++i;
  std::uint32_t row = 0;
  std::size_t digits = 0;
  for (; i < n && digits < 8; ++i, ++digits) {
    Char c = text[i];
    if (c < '0' || c > '9') return false;
    row = row * 10 + static_cast<std::uint32_t>(c - '0');
  }
  if (digits == 0 || i != n || row == 0 || row > kMaxRows || text[i - digits] == '0') return false;
  position = {row, column};
  return true;
}

}  // namespace

bool ParseCellReference(std::u16string_view text, CellPosition& position) { return Parse(text, position); }
bool ParseCellReference(std::string_view text, CellPosition& position) { return Parse(text, position); }

std::size_t FormatCellReference(CellPosition position, char* out) {
  char letters[4];
  std::size_t count = 0;
  for (std::uint32_t column = position.column; column > 0 && count < 4; column = (column - 1) / 26)
    letters[count++] = static_cast<char>('A' + (column - 1) % 26);
  std::size_t length = 0;
  while (count > 0) out[length++] = letters[--count];
  char digits[10];
  std::size_t digitCount = 0;
  for (std::uint32_t row = position.row; row > 0 && digitCount < 10; row /= 10)
    digits[digitCount++] = static_cast<char>('0' + row % 10);
  while (digitCount > 0) out[length++] = digits[--digitCount];
  out[length] = '\0';
  return length;
}

}  // namespace platform::spreadsheet
