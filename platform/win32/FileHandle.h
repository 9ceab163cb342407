// CreateFileA and CloseHandle, as far as a program needs them to hold a file
// for itself: a lock file that no one else can open while the handle is open.
#pragma once

#include "platform/win32/FileApi.h"

#define DELETE 0x00010000u
#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define FILE_SHARE_READ 0x00000001u
#define FILE_SHARE_WRITE 0x00000002u
#define FILE_SHARE_DELETE 0x00000004u
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define FILE_FLAG_DELETE_ON_CLOSE 0x04000000u

// Supported, and anything else aborts with a message:
// - share mode 0 with OPEN_ALWAYS, optionally FILE_FLAG_DELETE_ON_CLOSE and
//   FILE_ATTRIBUTE_HIDDEN or NORMAL: while the handle is open, another
//   CreateFileA of the same file, by this or any other process, fails with
//   ERROR_SHARING_VIOLATION;
// - DELETE access, every kind of sharing and OPEN_EXISTING, as a program asks
//   whether it may replace or delete a file: ERROR_SHARING_VIOLATION while
//   another program holds the file open without sharing its deletion (on
//   POSIX: FileInUse.h); ERROR_ACCESS_DENIED for a folder, ERROR_FILE_NOT_FOUND for no file. The
//   handle serves for nothing but CloseHandle.
// Differs from Windows: the share mode binds only CreateFileA callers (it is an
// advisory lock, flock); other programs can still open the file. A process that
// is killed leaves a delete-on-close file behind; the next CreateFileA of it
// takes it over.
HANDLE CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                   LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition, DWORD dwFlagsAndAttributes,
                   HANDLE hTemplateFile);

// Closes a handle of CreateFileA (deleting a delete-on-close file first, while
// it is still held). Differs from Windows: only CreateFileA's handles.
BOOL CloseHandle(HANDLE hObject);
