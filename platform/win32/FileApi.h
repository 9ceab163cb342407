// Win32 file operations: copy, link, move, delete, attributes and the file search.
#pragma once

#include "platform/win32/Types.h"

#define INVALID_HANDLE_VALUE ((HANDLE)(std::intptr_t)-1)
#define INVALID_FILE_ATTRIBUTES ((DWORD)-1)

#define FILE_ATTRIBUTE_READONLY 0x00000001
#define FILE_ATTRIBUTE_HIDDEN 0x00000002
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020
#define FILE_ATTRIBUTE_NORMAL 0x00000080

#define MOVEFILE_REPLACE_EXISTING 0x00000001
#define REPLACEFILE_IGNORE_MERGE_ERRORS 0x00000002

typedef void* LPSECURITY_ATTRIBUTES;

// 100-nanosecond intervals since 1 January 1601 (UTC).
struct FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
};

struct WIN32_FIND_DATAA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  CHAR cFileName[MAX_PATH];
  CHAR cAlternateFileName[14];
};
typedef WIN32_FIND_DATAA* LPWIN32_FIND_DATAA;

// Copies as Windows does: a new target is created and written; an existing
// one is opened and overwritten in place, so every name of that file (a hard
// link, or the file a symbolic link names) sees the new contents, and a failed
// or killed copy leaves it partly written. A caller that must never show half
// a file copies to a new name and moves it into place. bFailIfExists creates
// the target exclusively: any file or link already at that name refuses it.
// Keeps the source's last write time; a new target's permissions are the
// umask's (as a new Windows file takes its folder's security), an existing
// one's stay.
// Differs from Windows: the copy is always writable by its owner, where Windows
// keeps a read-only attribute. A target without write permission counts as
// read-only and is not replaced (ERROR_ACCESS_DENIED), as on Windows.
// Only a regular file is copied or written: a FIFO, device or folder as either
// is ERROR_ACCESS_DENIED, and is never opened in a way that waits.
// A target that another program holds open (platform/win32/FileInUse.h) is not
// replaced: ERROR_SHARING_VIOLATION, as Windows answers for a file opened
// without write sharing; so is a second copy to the same target at one time,
// and a copy onto another name of the source itself.
// Failure: FALSE and GetLastError() = ERROR_FILE_NOT_FOUND (no source),
// ERROR_PATH_NOT_FOUND (a folder of either path missing or not a folder),
// ERROR_ACCESS_DENIED, ERROR_FILE_EXISTS (bFailIfExists and the target exists),
// ERROR_SHARING_VIOLATION, ERROR_DISK_FULL.
BOOL CopyFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, BOOL bFailIfExists);

// lpFileName becomes a second name of the file lpExistingFileName. A symbolic
// link is linked itself, not its target. ERROR_NOT_SUPPORTED where the file
// system has no hard links; ERROR_FILE_EXISTS when lpFileName exists.
BOOL CreateHardLinkA(LPCSTR lpFileName, LPCSTR lpExistingFileName, LPSECURITY_ATTRIBUTES lpSecurityAttributes);

// Renames within one file system; with MOVEFILE_REPLACE_EXISTING an existing
// file of the new name is replaced atomically, unless it is read-only (no
// owner write permission) or a folder (ERROR_ACCESS_DENIED), or another program
// holds it open (ERROR_SHARING_VIOLATION; see FileInUse.h). No other flag is supported
// (ERROR_INVALID_PARAMETER).
BOOL MoveFileExA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags);

// Puts lpReplacementFileName in the place of lpReplacedFileName in one step,
// the replaced file's security going to it (here its permission bits, and its
// owner where the process may change it). Other names of the replaced file
// keep its bytes. Supported: no backup file, flags 0 or
// REPLACEFILE_IGNORE_MERGE_ERRORS, nothing excluded (else
// ERROR_INVALID_PARAMETER). Failure: ERROR_FILE_NOT_FOUND or
// ERROR_PATH_NOT_FOUND (either is missing), ERROR_ACCESS_DENIED (the replaced
// file is read-only or a folder, or the replacement no regular file),
// ERROR_UNABLE_TO_REMOVE_REPLACED (another program holds the replaced file;
// see FileInUse.h), ERROR_UNABLE_TO_MOVE_REPLACEMENT (both are as they were).
BOOL ReplaceFileA(LPCSTR lpReplacedFileName, LPCSTR lpReplacementFileName, LPCSTR lpBackupFileName,
                  DWORD dwReplaceFlags, LPVOID lpExclude, LPVOID lpReserved);

BOOL DeleteFileA(LPCSTR lpFileName);

// The attributes of the file or folder of exactly that name, as FindFirstFileA
// describes it (a symbolic link followed): FILE_ATTRIBUTE_DIRECTORY or
// FILE_ATTRIBUTE_ARCHIVE, with FILE_ATTRIBUTE_READONLY where its owner may not
// write it. No such name: INVALID_FILE_ATTRIBUTES with ERROR_FILE_NOT_FOUND, or
// ERROR_PATH_NOT_FOUND when its folder does not exist.
// Differs from Windows: letter case counts, as the file system compares names.
DWORD GetFileAttributesA(LPCSTR lpFileName);

// The pattern's last component may hold '*' and '?' and is matched without
// regard to letter case against the names in its folder ("." and ".." included,
// as Windows lists them). The matches are taken when the search starts.
// Differs from Windows: there are no 8.3 names; cAlternateFileName is empty and
// only the long names are matched.
// No match: INVALID_HANDLE_VALUE with ERROR_FILE_NOT_FOUND, or
// ERROR_PATH_NOT_FOUND when the folder does not exist.
HANDLE FindFirstFileA(LPCSTR lpFileName, LPWIN32_FIND_DATAA lpFindFileData);
// FALSE with ERROR_NO_MORE_FILES after the last match.
BOOL FindNextFileA(HANDLE hFindFile, LPWIN32_FIND_DATAA lpFindFileData);
BOOL FindClose(HANDLE hFindFile);
