// The process entry of a framework program: the program's main() parses its
// options, readies the display (platform/entry/Display.h) or sets a renderer of
// its own (platform::SetRenderer), and calls AfxWinMain.
#pragma once

// Runs the application object's InitInstance on a user-interface thread whose
// stack holds 10,000 nested modal dialog generations (1 GiB reserved, or less
// where an address-space limit leaves no room for it), then ExitInstance;
// returns ExitInstance's exit code (0). Aborts with a message when no
// application object exists.
int AfxWinMain(int argc, char** argv);
