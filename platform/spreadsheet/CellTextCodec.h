// Cell texts between the UTF-16 of Automation and the UTF-8 of the file's XML.
// XML 1.0 cannot hold every UTF-16 unit (control characters, lone surrogates,
// U+FFFE/U+FFFF), and parsers turn a carriage return into a line feed, so those
// units are written in the format's own escape _xHHHH_; a literal "_x" that would
// read as such an escape has its underscore written as _x005F_.
#pragma once

#include <string>
#include <string_view>

#include "platform/win32/Types.h"

namespace platform::spreadsheet {

// The XML-safe UTF-8 form of a cell text.
std::string EncodeCellText(std::basic_string_view<OLECHAR> text);
// Reverses EncodeCellText; also reads any other _xHHHH_ escape a file holds.
// Bytes that are not valid UTF-8 are taken one by one as U+0080...U+00FF.
std::basic_string<OLECHAR> DecodeCellText(std::string_view xml);

// Plain conversions for names and paths (no escapes); lone surrogates become U+FFFD.
std::string Utf16ToUtf8(std::basic_string_view<OLECHAR> text);
std::basic_string<OLECHAR> Utf8ToUtf16(std::string_view text);

}  // namespace platform::spreadsheet
