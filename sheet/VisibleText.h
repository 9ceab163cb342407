// A text of the program (ANSI) as one line on a terminal shows it: what would
// steer the terminal or break the line instead of showing itself is written
// as an escape of JSON's kind, as trains.json may write it: "\n", "\r", "\t",
// "\uHHHH" for the other control characters (C0, DEL, C1), the line and
// paragraph separators and the marks that turn a line's direction; a
// backslash is "\\", and the quotation mark given (if any) a backslash and
// itself. Bytes that are not text in the code page come out as the
// characters that the code page reads them as, which the workbook holds too.
#pragma once

#include <string>
#include <string_view>

std::string VisibleText(std::string_view ansi, char quote = '\0');
