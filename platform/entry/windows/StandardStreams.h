// Where a run that writes its results (the batch mode, the help) writes them:
// main() opens the standard streams before it runs and closes them with its
// exit status.
#pragma once

namespace platform {

// A desktop program (GUI subsystem) has standard output and error only where
// its starter gave them: cmd.exe's redirection, a pipe. Typed into a console
// without one, or started from a shortcut, it has none, and what it writes
// would be lost. Each stream without a place goes to the console of the
// process that started it where that has one (cmd.exe and PowerShell, which
// do not wait for a desktop program: the prompt may come first); else into a
// temporary file, shown in a message box at CloseStandardStreams. A console
// program (kestrix.com) always has them: nothing changes.
void OpenStandardStreams();

// Shows what OpenStandardStreams collected, if anything: the first lines of
// it in a message box titled with the program's name, an error's when the
// exit status is not 0. Returns once the box is closed.
void CloseStandardStreams(int exitStatus);

}  // namespace platform
