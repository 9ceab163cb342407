// CreateFileA and the calls on its handles, as far as a program needs them to
// hold a file of its own beside the files of others: make it only where no
// file of that name is, or open the name itself; tell what the handle names;
// hold a byte range of it; take its name away and delete it.
#pragma once

#include "platform/win32/FileApi.h"

#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define DELETE 0x00010000u

#define FILE_SHARE_READ 0x00000001u
#define FILE_SHARE_WRITE 0x00000002u
#define FILE_SHARE_DELETE 0x00000004u

#define CREATE_NEW 1
#define OPEN_EXISTING 3

#define FILE_ATTRIBUTE_REPARSE_POINT 0x00000400
#define FILE_FLAG_BACKUP_SEMANTICS 0x02000000u
#define FILE_FLAG_OPEN_REPARSE_POINT 0x00200000u

#define LOCKFILE_FAIL_IMMEDIATELY 0x00000001u
#define LOCKFILE_EXCLUSIVE_LOCK 0x00000002u

typedef unsigned char BOOLEAN;

struct OVERLAPPED {
  std::uintptr_t Internal;
  std::uintptr_t InternalHigh;
  DWORD Offset;
  DWORD OffsetHigh;
  HANDLE hEvent;
};
typedef OVERLAPPED* LPOVERLAPPED;

struct BY_HANDLE_FILE_INFORMATION {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD dwVolumeSerialNumber;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD nNumberOfLinks;
  DWORD nFileIndexHigh;
  DWORD nFileIndexLow;
};
typedef BY_HANDLE_FILE_INFORMATION* LPBY_HANDLE_FILE_INFORMATION;

enum FILE_INFO_BY_HANDLE_CLASS { FileRenameInfo = 3, FileDispositionInfo = 4 };

struct FILE_RENAME_INFO {
  BOOLEAN ReplaceIfExists;
  HANDLE RootDirectory;
  DWORD FileNameLength;  // in bytes, without a NUL
  WCHAR FileName[1];
};

struct FILE_DISPOSITION_INFO {
  BOOLEAN DeleteFile;
};

// Supported: the share mode FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE
// (nothing of the file is kept from others); CREATE_NEW, which fails with
// ERROR_FILE_EXISTS where the name is taken, by a symbolic link too, and never
// makes a file through a link; OPEN_EXISTING, with FILE_FLAG_OPEN_REPARSE_POINT
// opening a symbolic link itself (its attributes say FILE_ATTRIBUTE_REPARSE_POINT;
// it cannot be locked), and with FILE_FLAG_BACKUP_SEMANTICS a folder (without
// it, a folder is ERROR_ACCESS_DENIED); access 0 (the handle only tells what it
// names), or any of GENERIC_READ, GENERIC_WRITE and DELETE; FILE_ATTRIBUTE_HIDDEN
// or NORMAL. Anything else aborts with a message. A file that another program
// holds (FileInUse.h: a spreadsheet's open workbook, which shares no deleting)
// cannot be opened for DELETE by its name (ERROR_SHARING_VIOLATION), as a
// program asks Windows whether it may replace a file; with
// FILE_FLAG_OPEN_REPARSE_POINT the name is opened as it stands, unasked.
// Differs from Windows: FILE_ATTRIBUTE_HIDDEN is not kept (POSIX has no such
// attribute); a FIFO, socket or device is ERROR_ACCESS_DENIED, and never opened
// in a way that waits.
HANDLE CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                   LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition, DWORD dwFlagsAndAttributes,
                   HANDLE hTemplateFile);

// The file's attributes (as GetFileAttributesA gives them, and
// FILE_ATTRIBUTE_REPARSE_POINT for a symbolic link opened itself), times, size,
// number of names, and its identity: volume serial number and file index
// together tell one file from every other.
// Differs from Windows: the creation time is the last write's (POSIX keeps none).
BOOL GetFileInformationByHandle(HANDLE hFile, LPBY_HANDLE_FILE_INFORMATION lpFileInformation);

// The path of what the handle names, with the symbolic links on the way
// resolved (for a link opened itself, the link's own path). Supported: dwFlags
// 0 (a normalised name with its drive). The length without the NUL, or, when
// cchFilePath is too small, the size needed with it; 0 with GetLastError() on
// failure (ERROR_FILE_NOT_FOUND: the file has no name any more).
// Differs from Windows: without a drive or the "\\?\" prefix; it is the
// absolute POSIX path, which PosixPath (Path.h) takes as it is.
DWORD GetFinalPathNameByHandleA(HANDLE hFile, LPSTR lpszFilePath, DWORD cchFilePath, DWORD dwFlags);

// Supported: LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, the range
// from lpOverlapped's Offset and OffsetHigh, at least one byte long, past the
// end of the file too. A range that another handle holds, in this process or
// another, fails with ERROR_LOCK_VIOLATION; the lock goes with the handle.
// Anything else aborts with a message.
// Differs from Windows: the lock is a POSIX record lock of the open file
// description (F_OFD_SETLK), which binds only other lock takers: fcntl's
// record locks of any program (Wine's LockFileEx takes those for the Windows
// programs it runs), not reads and writes. The handle needs GENERIC_WRITE
// (Windows takes GENERIC_READ too): ERROR_ACCESS_DENIED.
BOOL LockFileEx(HANDLE hFile, DWORD dwFlags, DWORD dwReserved, DWORD nNumberOfBytesToLockLow,
                DWORD nNumberOfBytesToLockHigh, LPOVERLAPPED lpOverlapped);

// FileRenameInfo: the file is given the new name (an absolute path or one
// relative to the working directory), in one step; supported only with
// ReplaceIfExists TRUE and no RootDirectory. A folder of the new name is not
// replaced (ERROR_ACCESS_DENIED), nor a file that another program holds open
// (see FileInUse.h), as Windows refuses to replace an open file.
// FileDispositionInfo: DeleteFile TRUE deletes the file when the handle is
// closed, FALSE no longer does.
// Both need DELETE access (else ERROR_ACCESS_DENIED). Anything else aborts
// with a message.
// Differs from Windows: the file is known by the name it was opened or renamed
// by; where another took that name away since, both fail with
// ERROR_FILE_NOT_FOUND, and a delete at closing leaves the name alone. The
// delete comes with this handle's close, not with the last handle's.
BOOL SetFileInformationByHandle(HANDLE hFile, FILE_INFO_BY_HANDLE_CLASS FileInformationClass, LPVOID lpFileInformation,
                                DWORD dwBufferSize);

// Closes a handle of CreateFileA (deleting a file set to be deleted first,
// while its locks still hold). Differs from Windows: only CreateFileA's handles.
BOOL CloseHandle(HANDLE hObject);
