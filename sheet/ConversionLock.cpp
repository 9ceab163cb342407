#include "sheet/ConversionLock.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/win32/CodePage.h"
#include "platform/win32/FileApi.h"
#include "platform/win32/FileHandle.h"
#include "platform/win32/LastError.h"

namespace {

constexpr DWORD Access = GENERIC_READ | GENERIC_WRITE | DELETE;
// Nothing kept from others: a newcomer opens the file to learn whether its
// byte is held, and a holder renames it while others have it open.
constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// Each new attempt follows a holder that let go meanwhile: after this many,
// the folder is among conversions that keep taking it.
constexpr int Attempts = 100;
// A name taken that then opens as no file, this many times in a row: no lock
// file that comes and goes, but a link that leads nowhere (Wine follows links
// that Windows would open themselves).
constexpr int TimesLeadingNowhere = 3;

bool SameFile(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
  return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
         a.nFileIndexLow == b.nFileIndexLow;
}

// Whether the name still names the file described: not gone, nor another made under it since.
bool Names(const std::string& path, const BY_HANDLE_FILE_INFORMATION& held) {
  HANDLE named = CreateFileA(path.c_str(), 0, ShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (named == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION information;
  const bool same = GetFileInformationByHandle(named, &information) && SameFile(information, held);
  CloseHandle(named);
  return same;
}

// What the system says the handle names, links resolved, without a separator at its end.
bool FinalPath(HANDLE handle, std::string& path) {
  path.assign(MAX_PATH, '\0');
  DWORD length = GetFinalPathNameByHandleA(handle, path.data(), DWORD(path.size()), 0);
  if (length >= path.size()) {  // the size needed, with the NUL
    path.assign(length, '\0');
    length = GetFinalPathNameByHandleA(handle, path.data(), DWORD(path.size()), 0);
  }
  if (length == 0 || length >= path.size()) return false;
  path.resize(length);
  while (!path.empty() && (path.back() == '\\' || path.back() == '/')) path.pop_back();
  return true;
}

// Names compared as Windows compares them, in ASCII letters at least.
bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

bool IsFolder(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Gives the held file the new name in one step; false when the folder refused.
bool RenameHeld(HANDLE file, const std::string& newPath) {
  const int count = MultiByteToWideChar(CP_ACP, 0, newPath.c_str(), -1, nullptr, 0);  // with the NUL
  if (count <= 1) return false;
  const std::size_t bytes = offsetof(FILE_RENAME_INFO, FileName) + std::size_t(count) * sizeof(WCHAR);
  const std::size_t size = bytes > sizeof(FILE_RENAME_INFO) ? bytes : sizeof(FILE_RENAME_INFO);
  std::vector<std::uint64_t> buffer((size + sizeof(std::uint64_t) - 1) / sizeof(std::uint64_t));
  auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  rename->ReplaceIfExists = TRUE;  // a name a killed conversion left aside
  rename->RootDirectory = nullptr;
  rename->FileNameLength = DWORD(count - 1) * sizeof(WCHAR);
  if (MultiByteToWideChar(CP_ACP, 0, newPath.c_str(), -1, rename->FileName, count) != count) return false;
  return SetFileInformationByHandle(file, FileRenameInfo, rename, DWORD(size)) != FALSE;
}

}  // namespace

ConversionLock::ConversionLock(LPCSTR workbookPath) : path_(std::string(workbookPath) + ".lock") {
  const std::size_t separator = path_.find_last_of("\\/");
  folder_ = separator == std::string::npos ? "" : path_.substr(0, separator + 1);
  name_ = path_.substr(folder_.size());
  int leadingNowhere = 0;
  for (int attempt = 0; attempt < Attempts; ++attempt) {
    switch (TryOnce()) {
      case Step::kDone:
        return;
      case Step::kGone:
        if (++leadingNowhere == TimesLeadingNowhere) {
          Refuse(Outcome::kNotALockFile);
          return;
        }
        break;
      case Step::kAgain:
        leadingNowhere = 0;
        break;
    }
  }
  outcome_ = Outcome::kInUse;
}

ConversionLock::~ConversionLock() {
  if (handle_ == nullptr) return;
  // The name goes while the file is still held, so that no newcomer takes a
  // file that is about to lose it. Where the folder refuses, the lock file
  // stays, held by no one, for the next conversion to take over.
  if (RenameHeld(handle_, folder_ + "." + name_ + ".gone")) {
    FILE_DISPOSITION_INFO gone = {};
    gone.DeleteFile = TRUE;
    SetFileInformationByHandle(handle_, FileDispositionInfo, &gone, sizeof gone);
  }
  CloseHandle(handle_);
}

ConversionLock::Step ConversionLock::Refuse(Outcome outcome, DWORD error) {
  outcome_ = outcome;
  error_ = error;
  return Step::kDone;
}

ConversionLock::Step ConversionLock::TryOnce() {
  bool made = true;
  HANDLE file = CreateFileA(path_.c_str(), Access, ShareAll, nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS)
      return Refuse(IsFolder(path_) ? Outcome::kNotALockFile : Outcome::kFolderRefused, error);
    made = false;
    file = CreateFileA(path_.c_str(), Access, ShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      error = GetLastError();
      if (error == ERROR_FILE_NOT_FOUND) return Step::kGone;  // let go of meanwhile, or a link to nothing
      // Held open with no sharing, as an earlier Kestrix held it on Windows.
      if (error == ERROR_SHARING_VIOLATION) return Refuse(Outcome::kInUse);
      return Refuse(IsFolder(path_) ? Outcome::kNotALockFile : Outcome::kFolderRefused, error);
    }
  }
  BY_HANDLE_FILE_INFORMATION information;
  if (!GetFileInformationByHandle(file, &information)) {
    const DWORD error = GetLastError();
    CloseHandle(file);
    return Refuse(Outcome::kFolderRefused, error);
  }
  if (!made) {
    // The name itself, never what a link leads to: Windows opens a link itself
    // (a reparse point); Wine opens what it leads to, a file that has another
    // name, or more than one.
    const bool linkOrFolder =
        (information.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
    if (linkOrFolder || information.nNumberOfLinks != 1 || !NamedInFolder(file)) {
      // Unless its holder renamed it aside meanwhile, letting go.
      const bool stillNamed = linkOrFolder || Names(path_, information);
      CloseHandle(file);
      return stillNamed ? Refuse(Outcome::kNotALockFile) : Step::kAgain;
    }
  }
  OVERLAPPED firstByte = {};
  if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &firstByte)) {
    const DWORD error = GetLastError();
    CloseHandle(file);
    return error == ERROR_LOCK_VIOLATION ? Refuse(Outcome::kInUse) : Refuse(Outcome::kFolderRefused, error);
  }
  // Let go of between the open and the lock, its name may be another's lock file by now.
  if (!Names(path_, information)) {
    CloseHandle(file);
    return Step::kAgain;
  }
  handle_ = file;
  outcome_ = Outcome::kHeld;
  return Step::kDone;
}

bool ConversionLock::NamedInFolder(HANDLE file) const {
  std::string named, folder;
  HANDLE opened =
      CreateFileA((folder_ + ".").c_str(), 0, ShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (opened == INVALID_HANDLE_VALUE) return false;
  const bool told = FinalPath(opened, folder) && FinalPath(file, named);
  CloseHandle(opened);
  const std::size_t separator = named.find_last_of("\\/");
  return told && separator == folder.size() && named.compare(0, separator, folder) == 0 &&
         SameName(named.substr(separator + 1), name_);
}
