// Whether another program holds a file open for its own use. Windows refuses to
// replace such a file (ERROR_SHARING_VIOLATION); POSIX has no share modes, so
// the conventions that programs here follow stand in for them.
#pragma once

#include <string>

namespace platform {

// True when the file at the POSIX path is held: an advisory lock on it (flock
// or a POSIX record lock, as office programs take on an open document), or the
// lock file that LibreOffice (".~lock.NAME#") or Excel ("~$NAME") keeps beside
// a document it has open. A missing file is not held.
bool FileHeldByAnotherProgram(const std::string& posixPath);

// Opens the file at the POSIX path (open(2) flags; O_CREAT with mode) and holds
// it with an exclusive flock, making sure the name still names the file held.
// For temporary files of fixed names: a writer holds its file while it writes,
// so a second writer, or a cleaner, never touches a file in use.
// The descriptor, or -1 with errno (EWOULDBLOCK when another holds the file).
int OpenHeld(const std::string& posixPath, int flags, unsigned mode = 0600);

// Deletes a file of a fixed temporary name that a killed process left, unless
// another holds it. A symbolic link there goes itself, never what it names.
void RemoveLeftover(const std::string& posixPath);

}  // namespace platform
