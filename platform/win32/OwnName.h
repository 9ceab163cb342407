// Names that a program removes or writes as names of its own, never as the
// way to another file. Windows and POSIX delete a symbolic link itself, but
// Wine, where the Windows build runs too, resolves the link when the name is
// opened, deleted or written, and reaches the file that it names, wherever
// that lies. These calls look at what a handle opened by the name names
// before they act through it (ours: Windows has no such call).
#pragma once

#include "platform/win32/Types.h"

// TRUE when opening lpFileName to read or write it reaches a file of another
// name: a symbolic link. FALSE for a file of that very name, and for no file.
BOOL LeadsElsewhereA(LPCSTR lpFileName);

// Deletes the file of that name, as DeleteFileA does, but never a file that the
// name leads to: then FALSE with ERROR_CANT_RESOLVE_FILENAME, and nothing is
// deleted. A second name of a file (a hard link) goes alone, as on every system.
BOOL DeleteOwnFileA(LPCSTR lpFileName);
