// Standard error as a terminal, for a line rewritten in place.
#pragma once

#include <string>

namespace platform {

// Whether standard error is a terminal that takes ECMA-48 control sequences
// (on Windows a console, switched to take them).
bool StderrIsTerminal();
// The width of the terminal's lines in columns, 0 when it cannot be told.
int StderrColumns();
// Writes the bytes to standard error unbuffered; a terminal that went away
// loses them, nothing else.
void WriteToStderr(const std::string& bytes);

}  // namespace platform
