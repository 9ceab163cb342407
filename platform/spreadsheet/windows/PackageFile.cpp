#include "platform/spreadsheet/PackageFile.h"

#include <windows.h>

#include "platform/win32/OwnName.h"

namespace platform::spreadsheet {
namespace {

// The results the POSIX calls give for the same causes.
FileResult FromWin32(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_NO_UNICODE_TRANSLATION:
      return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_PRIVILEGE_NOT_HELD:
    case ERROR_CANNOT_MAKE:
      return HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED);
    // The target opened by another program without delete sharing: ReplaceFileW
    // cannot move it aside.
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
    case ERROR_UNABLE_TO_REMOVE_REPLACED:
      return HRESULT_FROM_WIN32(ERROR_SHARING_VIOLATION);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return HRESULT_FROM_WIN32(ERROR_DISK_FULL);
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return HRESULT_FROM_WIN32(ERROR_NOT_ENOUGH_MEMORY);
    default:
      return HRESULT_FROM_WIN32(ERROR_WRITE_FAULT);
  }
}

FileResult LastResult() { return FromWin32(GetLastError()); }

// A path in the ANSI code page; false (ERROR_NO_UNICODE_TRANSLATION) for bytes
// that are not text in it, which name no file.
bool ToWide(const std::string& path, std::wstring& wide) {
  wide.clear();
  if (path.empty()) return true;
  const int size = static_cast<int>(path.size());
  int count = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, path.data(), size, nullptr, 0);
  if (count <= 0) return false;
  wide.resize(static_cast<std::size_t>(count));
  return MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, path.data(), size, wide.data(), count) == count;
}

// Back into the ANSI code page; false when a character has no form there.
bool FromWide(const std::wstring& wide, std::string& path) {
  path.clear();
  if (wide.empty()) return true;
  const int size = static_cast<int>(wide.size());
  // Asking for a substituted character is refused for UTF-8 (the program's
  // manifest makes it the ANSI code page), which represents every character.
  BOOL substituted = FALSE;
  BOOL* ask = GetACP() == CP_UTF8 ? nullptr : &substituted;
  int count = WideCharToMultiByte(CP_ACP, 0, wide.data(), size, nullptr, 0, nullptr, ask);
  if (count <= 0 || substituted) return false;
  path.resize(static_cast<std::size_t>(count));
  return WideCharToMultiByte(CP_ACP, 0, wide.data(), size, path.data(), count, nullptr, ask) == count;
}

// Deletes the file of the handle, which was opened with DELETE access, while it
// is still held: no other program can open the name in between.
void DeleteHeld(HANDLE file) {
  FILE_DISPOSITION_INFO disposition = {};
  disposition.DeleteFile = TRUE;
  SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition);
}

FileResult WriteFileDurably(const std::wstring& path, const std::string& bytes, HANDLE& held) {
  // Share mode 0: no other program, nor a second save, opens it while written.
  // A new file of its own (a leftover was removed before), never another
  // name of a file, nor what a link there names.
  HANDLE file =
      CreateFileW(path.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return GetLastError() == ERROR_FILE_EXISTS ? HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED) : LastResult();
  auto fail = [&](DWORD error) {
    DeleteHeld(file);
    CloseHandle(file);
    return FromWin32(error);
  };
  std::size_t done = 0;
  while (done < bytes.size()) {
    const std::size_t left = bytes.size() - done;
    const DWORD chunk = left > (DWORD(1) << 30) ? (DWORD(1) << 30) : static_cast<DWORD>(left);
    DWORD written = 0;
    if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr)) return fail(GetLastError());
    if (written == 0) return fail(ERROR_WRITE_FAULT);
    done += written;
  }
  if (!FlushFileBuffers(file)) return fail(GetLastError());
  held = file;  // the caller releases it for the replace
  return S_OK;
}

// Moves the temporary over the target: its name now names the whole new file.
bool MoveOver(const std::wstring& temporary, const std::wstring& target) {
  return MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

// Puts the temporary in the target's place: ERROR_SUCCESS or the error.
// onlyCopy tells that ReplaceFileW removed the target but could not rename the
// temporary, nor could a second try: the temporary holds the only copy.
DWORD Replace(const std::wstring& temporary, const std::wstring& target, bool& onlyCopy) {
  onlyCopy = false;
  const DWORD attributes = GetFileAttributesW(target.c_str());
  // A symbolic link is replaced itself, as rename(2) replaces it; ReplaceFileW
  // keeps the attributes and security of an existing file.
  bool removed = false;
  if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return ERROR_ACCESS_DENIED;  // as rename(2) refuses it
    if (ReplaceFileW(target.c_str(), temporary.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr))
      return ERROR_SUCCESS;
    const DWORD error = GetLastError();
    // The target removed but the temporary still under its own name, or the
    // target gone meanwhile: the temporary is moved into its place.
    removed = error == ERROR_UNABLE_TO_MOVE_REPLACEMENT;
    if (!removed && error != ERROR_FILE_NOT_FOUND) return error;
  }
  if (MoveOver(temporary, target)) return ERROR_SUCCESS;
  onlyCopy = removed;
  return GetLastError();
}

// Whether another program holds the target, so that it must not be replaced:
// a handle that does not share deleting (ReplaceFileW would fail, and Wine's
// then leaves a file of its own beside it), or the lock file that LibreOffice
// (".~lock.NAME#") or Excel ("~$NAME") keeps beside a document it has open,
// which the POSIX build honours too.
bool HeldByAnotherProgram(const std::wstring& target) {
  const std::size_t slash = target.find_last_of(L"\\/");
  const std::wstring folder = slash == std::wstring::npos ? L"" : target.substr(0, slash + 1);
  const std::wstring name = slash == std::wstring::npos ? target : target.substr(slash + 1);
  for (const std::wstring& lockFile : {folder + L".~lock." + name + L"#", folder + L"~$" + name})
    if (GetFileAttributesW(lockFile.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
  HANDLE probe = CreateFileW(target.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (probe != INVALID_HANDLE_VALUE) {
    CloseHandle(probe);
    return false;
  }
  return GetLastError() == ERROR_SHARING_VIOLATION;
}

}  // namespace

FileResult ReadWholeFile(const std::string& path, std::size_t limit, std::string& bytes) {
  std::wstring wide;
  if (!ToWide(path, wide)) return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND ? HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) : FromWin32(error);
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED);
  // Shared in every way, as a POSIX reader does not stop a writer; opening a
  // pipe or a device does not wait, and it is refused before any read.
  HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND ? HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) : FromWin32(error);
  }
  BY_HANDLE_FILE_INFORMATION information;
  FileResult result = S_OK;
  if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &information) ||
      (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    result = HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED);
  else if (((static_cast<unsigned long long>(information.nFileSizeHigh) << 32) | information.nFileSizeLow) > limit)
    result = HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE);
  char buffer[65536];
  while (SUCCEEDED(result)) {
    DWORD count = 0;
    if (!ReadFile(file, buffer, sizeof buffer, &count, nullptr)) {
      result = LastResult();
      break;
    }
    if (count == 0) break;
    if (bytes.size() + count > limit) {
      result = HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE);  // it grew while read
      break;
    }
    try {
      bytes.append(buffer, count);
    } catch (...) {
      CloseHandle(file);
      throw;
    }
  }
  CloseHandle(file);
  return result;
}

FileResult SaveFileAtomically(const std::string& temporary, const std::string& target, const std::string& bytes) {
  std::wstring wideTemporary, wideTarget;
  if (!ToWide(temporary, wideTemporary) || !ToWide(target, wideTarget)) return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
  RemoveLeftoverFile(temporary);  // what a killed save, or anyone, left since the open
  HANDLE held = INVALID_HANDLE_VALUE;
  FileResult result = WriteFileDurably(wideTemporary, bytes, held);
  if (FAILED(result)) return result;
  // Another program may have opened the file since the workbook was opened.
  if (HeldByAnotherProgram(wideTarget)) {
    DeleteHeld(held);
    CloseHandle(held);
    return HRESULT_FROM_WIN32(ERROR_SHARING_VIOLATION);
  }
  // ReplaceFileW opens the replacement itself, which the held handle's share
  // mode would refuse.
  CloseHandle(held);
  bool onlyCopy = false;
  const DWORD error = Replace(wideTemporary, wideTarget, onlyCopy);
  if (error == ERROR_SUCCESS) return S_OK;
  if (!onlyCopy) DeleteFileW(wideTemporary.c_str());
  return FromWin32(error);
}

void RemoveLeftoverFile(const std::string& path) {
  std::wstring wide;
  // Wine opens what a symbolic link names: such a name is left alone.
  if (!ToWide(path, wide) || LeadsElsewhereA(path.c_str())) return;
  // Share mode 0 fails while a save holds it; a symbolic link is opened itself,
  // never the file it names; a folder is not opened.
  HANDLE file = CreateFileW(wide.c_str(), DELETE, 0, nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DeleteHeld(file);
  CloseHandle(file);
}

std::string FullPathName(const std::string& path) {
  std::wstring wide;
  if (path.empty() || !ToWide(path, wide)) return path;
  std::wstring full(MAX_PATH, L'\0');
  DWORD length = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  if (length >= full.size()) {  // too small: the length asked for, with its NUL
    full.resize(length);
    length = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  }
  if (length == 0 || length >= full.size()) return path;
  full.resize(length);
  std::string named;
  return FromWide(full, named) ? named : path;
}

}  // namespace platform::spreadsheet
