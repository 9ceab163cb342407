// The zip package of an Office Open XML file, through libzip. A package is
// read whole into memory, so the file is free again once it is open.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/com/HResult.h"

namespace platform::spreadsheet {

struct PackageEntry {
  std::string name;  // as in the zip directory ("xl/workbook.xml")
  std::string data;  // uncompressed
};

// What a package may inflate to: one part, and all parts together. Generous
// for real workbooks, and what keeps a small hostile file (a zip bomb) from
// taking the memory of the machine. The file itself may not be larger than the
// whole package.
inline constexpr std::size_t kPartLimit = std::size_t(16) << 20;
inline constexpr std::size_t kPackageLimit = std::size_t(32) << 20;

// HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND / ERROR_PATH_NOT_FOUND) for a missing
// file, HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED) for one that cannot be read or
// is not a regular file (a FIFO is never waited on), HRESULT_FROM_WIN32(ERROR_BAD_FORMAT)
// for one that is not a zip package or has a damaged entry, HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE)
// beyond the limits above, E_OUTOFMEMORY when memory runs out.
HRESULT ReadPackage(const std::string& path, std::vector<PackageEntry>& entries);

struct PackageWrite {
  std::string_view name;
  std::string_view data;
};

// Writes the entries, in their order, to a temporary file beside path and then
// renames it over path, so that path holds either the old file or the whole new
// one, whenever the process stops. A failure (E_OUTOFMEMORY, or the results of
// SaveFileAtomically in PackageFile.h) leaves path as it was, and so does a file
// at path that another program holds open (ERROR_SHARING_VIOLATION), tested
// right before it is replaced. A symbolic link at path is replaced by the file,
// never written through.
HRESULT WritePackageAtomically(const std::string& path, const std::vector<PackageWrite>& entries);

// The temporary file, of a fixed name, that WritePackageAtomically writes
// before the rename; held while written.
std::string TemporarySavePath(const std::string& path);
// Removes that temporary file when a killed save left it (not one being written).
void RemoveTemporarySave(const std::string& path);

}  // namespace platform::spreadsheet
