// The text of a button, static or group box as it is drawn, whatever toolkit
// draws it.
#pragma once

#include <string>

namespace platform {

// '&' marks the next character as the mnemonic (its underline is hidden until
// the keyboard is used, as Windows does by default) and "&&" is one '&'; ANSI
// is turned into UTF-8.
std::string DisplayText(const std::string& ansiText);

}  // namespace platform
