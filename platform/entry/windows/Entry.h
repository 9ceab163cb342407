// The process entry of a framework program: the program's main() parses its
// options, readies the display (platform/entry/Display.h) and calls AfxWinMain.
#pragma once

// Runs the application object's InitInstance on the calling thread, the
// main thread, whose stack the program's linker setting reserves for 10,000
// nested modal dialog generations; then ExitInstance. Returns ExitInstance's
// exit code (0). Aborts with a message when no application object exists.
// Differs from MFC's, which WinMain calls: the program is a console program,
// so that a console waits for it and sees its exit status (the batch mode);
// OpenDisplay lets go of a console made for it alone.
int AfxWinMain(int argc, char** argv);
