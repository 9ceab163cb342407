// Reading JSON text into a json_spirit::Value.
//
// The text is 8-bit and passes through byte for byte. White space, "//" line
// comments and "/* */" comments are skipped before every token. The first
// complete value is taken and any text after it is left unread. Numbers become
// int64, uint64 (above the range of int64) or double. The escapes are \" \\ \/
// \b \f \n \r \t, \xHH (that byte) and \uHHHH, which gives the UTF-8 bytes of its
// character: a high and a low surrogate in a row give one 4-byte character, a
// surrogate without its partner gives U+FFFD. Any other escape, such as the \T
// of a notes text "C:\Trains" (or \x and \u without their hex digits), is no
// error: its backslash and character are kept as they stand, so no text is
// lost. Nesting deeper than ValueBuilder::MaxDepth is a syntax error.
//
// On a syntax error the value keeps what had been built: an array or object is
// in its parent from its opening bracket on; a pair is added when its string,
// number or literal value is complete, or at the opening bracket of its array
// or object value.
#pragma once

#include <istream>
#include <string>

#include "traindata/JsonEvents.h"
#include "traindata/JsonValue.h"

namespace json_spirit {

struct Error_position {
  unsigned line_ = 0;    // 1-based
  unsigned column_ = 0;  // 1-based, in characters of the line
  std::string reason_;
};

// Reads the rest of the stream; false on a syntax error.
bool read(std::istream& is, Value& value);

// The same, and on a syntax error says where it is and what was expected.
bool read(std::istream& is, Value& value, Error_position& error);

// Reads the characters [begin, end) in place and hands what it finds to events
// as it goes, the value of the reads above never built; false on a syntax
// error, with where it is. An exception thrown by events ends the reading and
// passes on.
bool read(const char* begin, const char* end, ReadEvents& events, Error_position& error);

}  // namespace json_spirit
