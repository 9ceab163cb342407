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

// HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND / ERROR_PATH_NOT_FOUND) for a missing
// file, E_ACCESSDENIED for one that cannot be read, HRESULT_FROM_WIN32(ERROR_BAD_FORMAT)
// for one that is not a zip package.
HRESULT ReadPackage(const std::string& path, std::vector<PackageEntry>& entries);

struct PackageWrite {
  std::string_view name;
  std::string_view data;
};

// Writes the entries, in their order, to a temporary file beside path and then
// renames it over path, so that path holds either the old file or the whole new
// one. A failure (HRESULT_FROM_WIN32 of the system's error) leaves path as it was.
HRESULT WritePackageAtomically(const std::string& path, const std::vector<PackageWrite>& entries);

// The temporary file that WritePackageAtomically writes before the rename.
std::string TemporarySavePath(const std::string& path);

}  // namespace platform::spreadsheet
