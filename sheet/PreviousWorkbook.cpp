#include "sheet/PreviousWorkbook.h"

#include <cstdio>
#include <cstring>

#include "platform/win32/CrtFile.h"
#include "platform/win32/FileApi.h"
#include "platform/win32/LastError.h"
#include "platform/win32/OwnName.h"
#include "sheet/OpenInAnotherProgram.h"
#include "sheet/TemplateCopyMark.h"

namespace {

// The file's size; false (with GetLastError) when there is no file of that name.
bool SizeOf(LPCSTR path, unsigned long long& size) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(path, &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  size = (static_cast<unsigned long long>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
  return true;
}

// Whether the two files hold the same bytes; false when either cannot be read.
bool SameBytes(LPCSTR first, LPCSTR second) {
  FILE* a = nullptr;
  FILE* b = nullptr;
  bool same = crt::fopen_s(&a, first, "rb") == 0 && crt::fopen_s(&b, second, "rb") == 0;
  char left[16384], right[16384];
  while (same) {
    const std::size_t count = crt::fread(left, 1, sizeof left, a);
    same = crt::fread(right, 1, sizeof right, b) == count && std::memcmp(left, right, count) == 0;
    if (count < sizeof left) break;
  }
  if (a != nullptr) crt::fclose(a);
  if (b != nullptr) crt::fclose(b);
  return same;
}

}  // namespace

PreviousWorkbook::PreviousWorkbook(LPCSTR workbookPath) {
  std::snprintf(path_, sizeof path_, "%s", workbookPath);
  std::snprintf(aside_, sizeof aside_, "%s.previous", workbookPath);
}

bool PreviousWorkbook::SettleLeftover() {
  // A link to another file is no leftover of ours: it is neither moved nor deleted.
  if (LeadsElsewhereA(aside_)) {
    SetLastError(ERROR_CANT_RESOLVE_FILENAME);
    return false;
  }
  unsigned long long leftover = 0, current = 0;
  if (!SizeOf(aside_, leftover)) return true;  // nothing left
  // trains.xlsx gone: the leftover is the only workbook (a move that replaces nothing).
  if (!SizeOf(path_, current)) return MoveFileExA(aside_, path_, 0) != FALSE;
  // Killed before the template copy: the leftover is a second name of trains.xlsx.
  if (current == leftover && SameBytes(path_, aside_)) return DeleteOwnFileA(aside_) != FALSE;
  // The template copy's mark tells a conversion that never saved from one that
  // did, whichever template this run has; where it cannot be told, the
  // leftover stays.
  switch (TemplateCopyMarkOf(path_)) {
    case CopyMark::kMarked:
      return MoveFileExA(aside_, path_, MOVEFILE_REPLACE_EXISTING) != FALSE;
    case CopyMark::kUnmarked:
      // A workbook that a conversion saved: the earlier one is done with.
      return DeleteOwnFileA(aside_) != FALSE;
    case CopyMark::kUnreadable:
      break;
  }
  SetLastError(ERROR_ACCESS_DENIED);
  return false;
}

bool PreviousWorkbook::SetAside() {
  if (!SettleLeftover()) return false;

  // A second name costs no copy, and trains.xlsx stays in place meanwhile.
  if (CreateHardLinkA(aside_, path_, nullptr)) {
    kept_ = true;
    return true;
  }
  const DWORD error = GetLastError();
  if (error == ERROR_FILE_NOT_FOUND) return true;  // no previous workbook
  if (error != ERROR_NOT_SUPPORTED) return false;
  // A new file of its own: never written through whatever stands at the name.
  kept_ = CopyFileA(path_, aside_, TRUE) != FALSE;
  return kept_;
}

void PreviousWorkbook::Drop() {
  if (kept_) DeleteOwnFileA(aside_);
  kept_ = false;
}

bool PreviousWorkbook::PutBack() {
  // What another program has open stays as it is, the previous workbook aside.
  if (OpenInAnotherProgram(path_)) {
    SetLastError(ERROR_SHARING_VIOLATION);
    return false;
  }
  const bool ok = kept_ ? MoveFileExA(aside_, path_, MOVEFILE_REPLACE_EXISTING) != FALSE
                        : DeleteFileA(path_) != FALSE || GetLastError() == ERROR_FILE_NOT_FOUND;
  kept_ = false;
  return ok;
}
