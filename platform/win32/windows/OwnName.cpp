#include "platform/win32/OwnName.h"

#include <windows.h>

#include <string>

namespace {

// The path that the handle's file has, as the system resolves it.
bool FinalPath(HANDLE handle, std::wstring& path) {
  path.assign(MAX_PATH, L'\0');
  DWORD length = GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()), 0);
  if (length >= path.size()) {
    path.assign(length, L'\0');
    length = GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()), 0);
  }
  if (length == 0 || length >= path.size()) return false;
  path.resize(length);
  return true;
}

bool FinalPathOf(const std::wstring& name, std::wstring& path) {
  HANDLE handle =
      CreateFileW(name.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  const bool known = FinalPath(handle, path);
  CloseHandle(handle);
  return known;
}

bool Wide(LPCSTR text, std::wstring& wide) {
  const int count = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text, -1, nullptr, 0);
  if (count <= 0) return false;
  wide.assign(static_cast<std::size_t>(count), L'\0');
  if (MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text, -1, wide.data(), count) != count) return false;
  wide.pop_back();  // the NUL
  return true;
}

// Whether the file that handle holds is the one named lpFileName: its final
// path is the final path of the name's folder with the name's last part, as
// the file system compares names (without regard to letter case).
bool IsNamedFile(HANDLE handle, LPCSTR lpFileName) {
  std::wstring name, full(MAX_PATH, L'\0'), own, folder;
  if (!Wide(lpFileName, name)) return false;
  LPWSTR part = nullptr;
  const DWORD length = GetFullPathNameW(name.c_str(), static_cast<DWORD>(full.size()), full.data(), &part);
  if (length == 0 || length >= full.size() || part == nullptr) return false;
  const std::wstring last = part;
  full.resize(static_cast<std::size_t>(part - full.data()));  // the folder, with its separator
  if (!FinalPath(handle, own) || !FinalPathOf(full, folder)) return false;
  if (folder.empty() || folder.back() != L'\\') folder += L'\\';
  folder += last;
  return CompareStringOrdinal(own.c_str(), -1, folder.c_str(), -1, TRUE) == CSTR_EQUAL;
}

}  // namespace

BOOL LeadsElsewhereA(LPCSTR lpFileName) {
  if (lpFileName == nullptr) return FALSE;
  // Opened as a reader or writer opens it, following what the system follows.
  HANDLE handle = CreateFileA(lpFileName, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return FALSE;
  const bool own = IsNamedFile(handle, lpFileName);
  CloseHandle(handle);
  return own ? FALSE : TRUE;
}

BOOL DeleteOwnFileA(LPCSTR lpFileName) {
  if (lpFileName == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The link itself where the system opens links (Windows); Wine opens what it names.
  HANDLE handle = CreateFileA(lpFileName, DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return FALSE;
  if (!IsNamedFile(handle, lpFileName)) {
    CloseHandle(handle);
    SetLastError(ERROR_CANT_RESOLVE_FILENAME);
    return FALSE;
  }
  // Deleted through the handle that was looked at: no other file can take the
  // name's place in between.
  FILE_DISPOSITION_INFO disposition = {};
  disposition.DeleteFile = TRUE;
  const BOOL deleted = SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition);
  const DWORD error = GetLastError();
  CloseHandle(handle);
  if (!deleted) SetLastError(error);
  return deleted;
}
