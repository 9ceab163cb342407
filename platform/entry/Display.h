// The display the program's windows go to, chosen by main() before
// AfxWinMain runs.
#pragma once

#include <string>

namespace platform {

// Opens the X display for the dialog: the FLTK renderer, which becomes the
// process's renderer and stays open until the process ends. False, with the
// reason in why, when there is no display to open.
bool OpenDisplay(std::string* why);

// What the dialog needs that the batch mode does not, for the usage text.
inline constexpr const char* kDialogNeeds = "an X display";

// Whether windows can be made at all. The stand-in's windows need no display
// (the batch mode shows none), so always.
inline bool WindowsAvailable(std::string*) { return true; }

}  // namespace platform
