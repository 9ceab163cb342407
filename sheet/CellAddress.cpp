#include "sheet/CellAddress.h"

#include <array>
#include <charconv>
#include <cstring>

CString CellAddress;

namespace {

constexpr int LongestAddress = 13;  // two letters and "-2147483648"

// "00" to "99".
constexpr auto DigitPairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// A row of 1 to 9,999, a sheet's usual ones, in decimal: its digits two at a
// time from a table, with no division loop.
char* WriteUsualRow(char* out, unsigned row) {
  if (row < 100) {
    if (row < 10) {
      *out = static_cast<char>('0' + row);
      return out + 1;
    }
    std::memcpy(out, &DigitPairs[2 * row], 2);
    return out + 2;
  }
  const unsigned high = row / 100, low = row % 100;
  if (high < 10) {
    *out++ = static_cast<char>('0' + high);
  } else {
    std::memcpy(out, &DigitPairs[2 * high], 2);
    out += 2;
  }
  std::memcpy(out, &DigitPairs[2 * low], 2);
  return out + 2;
}

// The reference written straight into CellAddress's buffer, as Format would
// write "%c%d" or "X%c%d"; any other row, or a buffer still to be made, goes
// the general way, out of line.
// Pays: see doc/performance.md (cell addresses).
char* WriteLetters(char* out, char first, char letter) {
  if (first != '\0') *out++ = first;
  *out++ = letter;
  return out;
}

[[gnu::noinline]] void WriteAnyAddress(char first, char letter, int row) {
  char* const start = CellAddress.GetBuffer(LongestAddress);
  char* const out = std::to_chars(WriteLetters(start, first, letter), start + LongestAddress, row).ptr;
  CellAddress.ReleaseBufferSetLength(static_cast<int>(out - start));
}

void WriteAddress(char first, char letter, int row) {
  const auto usual = static_cast<unsigned>(row);
  if (usual - 1 >= 9999 || CellAddress.GetAllocLength() < LongestAddress) return WriteAnyAddress(first, letter, row);
  char* const start = CellAddress.GetBuffer(LongestAddress);
  char* const out = WriteUsualRow(WriteLetters(start, first, letter), usual);
  CellAddress.ReleaseBufferSetLength(static_cast<int>(out - start));
}

}  // namespace

// Pays: see doc/performance.md (cell addresses).
[[gnu::flatten]] void MakeCellAddress(int column, int row) {
  // Outside A to FW no reference is made: CellAddress keeps the previous one.
  if (column < 1) return;
  if (column <= 26)
    WriteAddress('\0', static_cast<char>(64 + column), row);
  else if (column <= 52)
    WriteAddress('A', static_cast<char>(column + 38), row);
  else if (column <= 78)
    WriteAddress('B', static_cast<char>(column + 12), row);
  else if (column <= 104)
    WriteAddress('C', static_cast<char>(column - 14), row);
  else if (column <= 130)
    WriteAddress('D', static_cast<char>(column - 40), row);
  else if (column <= 156)
    WriteAddress('E', static_cast<char>(column - 66), row);
  else if (column <= 179)
    WriteAddress('F', static_cast<char>(column - 92), row);
}
