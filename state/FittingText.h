// Fitting a text into one of the program's fixed-width fields (a train table
// field, CellText): a text with no room for its NUL is cut at the last whole
// character that leaves room, characters as the ANSI code page reads them
// (CharNextA, or whole UTF-8 sequences where it is UTF-8), so that no field
// ends in the middle of a character.
#pragma once

#include <cstddef>

// The number of bytes of text (length bytes, NUL-terminated at length) that
// go into a field of width bytes, its NUL included: length itself when the
// text fits, otherwise at most width - 1, ending on a whole character.
std::size_t FittingLength(const char* text, std::size_t length, std::size_t width);
