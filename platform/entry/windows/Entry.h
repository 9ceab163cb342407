// The process entry of a framework program: the program's main() parses its
// options, readies the display (platform/entry/Display.h) and calls AfxWinMain.
#pragma once

// Runs the application object's InitInstance on the calling thread, the
// main thread, whose stack the program's linker setting reserves for 10,000
// nested modal dialog generations; then ExitInstance. Returns ExitInstance's
// exit code (0). Aborts with a message when no application object exists.
// Differs from MFC's, which WinMain calls: the program's main() calls it,
// linked as a desktop program and as a console one (which a console waits
// for, seeing its exit status); OpenDisplay lets go of a console made for the
// console one alone.
int AfxWinMain(int argc, char** argv);
