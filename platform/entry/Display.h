// The display the program's windows go to, chosen by main() before
// AfxWinMain runs.
#pragma once

#include <string>

namespace platform {

// Opens the dialog's renderer (platform/entry/Renderers.h): the one that
// KESTRIX_RENDERER names, or without it (unset or empty) FLTK's on the X
// display. It becomes the process's renderer and stays open until the process
// ends. False, with the reason in why, when there is no display to open or no
// renderer of that name.
bool OpenDisplay(std::string* why);

// What the dialog needs that the batch mode does not, for the usage text.
inline constexpr const char* kDialogNeeds = "an X display";

// Whether windows can be made at all. The stand-in's windows need no display
// (the batch mode shows none), so always.
inline bool WindowsAvailable(std::string*) { return true; }

}  // namespace platform
