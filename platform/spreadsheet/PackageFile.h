// The file-system calls behind a package: reading a file whole, saving one
// atomically, removing a leftover temporary and the full path of a name.
// PackageFile.cpp makes them of POSIX calls, windows/PackageFile.cpp of Win32
// ones; the build takes one of the two.
//
// Paths are in the ANSI code page. Results are HRESULTs (S_OK, or
// HRESULT_FROM_WIN32 of an error), carried in their 32 bits so that this header
// stands beside either system's own headers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::spreadsheet {

using FileResult = std::int32_t;

// Reads the regular file at path into bytes. ERROR_FILE_NOT_FOUND for a missing
// file, ERROR_PATH_NOT_FOUND for a missing folder, ERROR_ACCESS_DENIED for one
// that cannot be read or is not a regular file (a FIFO, a pipe or a device is
// never waited on), ERROR_FILE_TOO_LARGE beyond limit bytes, also when it grows
// while read. Throws std::bad_alloc when memory runs out.
// Differs on Windows: a file that another program opened without sharing it
// gives ERROR_SHARING_VIOLATION.
FileResult ReadWholeFile(const std::string& path, std::size_t limit, std::string& bytes);

// Writes bytes to the file temporary (beside target), holding it so that no
// other save writes it meanwhile (ERROR_SHARING_VIOLATION while another holds
// it), flushes it to disk and then replaces target by it in one step, so that
// target holds either the old file or the whole new one, whenever the process
// stops. On a failure temporary is removed and target is as it was:
// ERROR_SHARING_VIOLATION when another program holds target open (Windows) or
// keeps its lock file beside it (LibreOffice's ".~lock.NAME#", Excel's "~$NAME"),
// ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED, ERROR_DISK_FULL,
// ERROR_NOT_ENOUGH_MEMORY, ERROR_WRITE_FAULT for any other error. A symbolic
// link at target is replaced by the file, never written through.
// Differs on POSIX: temporary stays held through the rename, and a target that
// another program holds open is replaced all the same.
// An existing target's security goes to the new file: its permissions and
// owner (where the process may give it) on POSIX, its attributes and security
// descriptor on Windows.
// Differs on Windows: temporary is released just before ReplaceFileW, which
// opens it itself. When
// ReplaceFileW has removed target but cannot rename temporary (and no second
// rename succeeds), temporary is kept, as it holds the only copy.
FileResult SaveFileAtomically(const std::string& temporary, const std::string& target, const std::string& bytes);

// Deletes the file at path, of a fixed temporary name that a killed save left,
// unless another holds it. Nothing happens to a folder or a missing file.
void RemoveLeftoverFile(const std::string& path);

// The full path of the file name, or the name itself when it has none.
// Differs on POSIX: symbolic links are resolved, and the name must exist.
// Differs on Windows: the name is made absolute and normalised only
// (GetFullPathNameW); it need not exist.
std::string FullPathName(const std::string& path);

}  // namespace platform::spreadsheet
