// The display the program's windows go to, chosen by main() before
// AfxWinMain runs: on Windows the system's own.
#pragma once

#include <string>

namespace platform {

// Readies the system's display for the dialog: no renderer stands in for it
// (KESTRIX_RENDERER is not read), and a visible spreadsheet application gets
// a window of its own. A console that Windows made for a console program
// alone (started from the desktop) is let go. False, with the reason in why,
// when no window can be made.
bool OpenDisplay(std::string* why);

// What the dialog needs that the batch mode does not, for the usage text:
// nothing, where a user's session always has its desktop.
inline constexpr const char* kDialogNeeds = nullptr;

// Whether windows can be made at all, which the batch mode needs too (its
// dialogs stay hidden): not where the system has no desktop, as under Wine
// without an X display.
bool WindowsAvailable(std::string* why);

}  // namespace platform
