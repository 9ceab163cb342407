#include "sheet/CellAddress.h"

#include <charconv>

CString CellAddress;

namespace {

// The reference written straight into CellAddress's buffer, as Format would
// write "%c%d" or "X%c%d", without parsing a format: every read chain makes
// one (bench/sheet/CellChainBench.cpp, BM_MakeCellAddress).
void WriteAddress(char first, char letter, int row) {
  constexpr int kLongest = 13;  // two letters and "-2147483648"
  char* const start = CellAddress.GetBuffer(kLongest);
  char* out = start;
  if (first != '\0') *out++ = first;
  *out++ = letter;
  out = std::to_chars(out, start + kLongest, row).ptr;
  CellAddress.ReleaseBuffer(static_cast<int>(out - start));
}

}  // namespace

// Flattened, so that CString's buffer calls are inlined into every reference
// made (bench/sheet/CellChainBench.cpp, BM_MakeCellAddress).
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
