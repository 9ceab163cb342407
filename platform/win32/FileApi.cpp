#include "platform/win32/FileApi.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "platform/win32/CodePage.h"
#include "platform/win32/FileInUse.h"
#include "platform/win32/FileTime.h"
#include "platform/win32/LastError.h"
#include "platform/win32/Path.h"

namespace {

DWORD ErrorFor(int error, const std::string& posixPath) { return platform::Win32ErrorForPath(error, posixPath); }

// The error of a failed move or link of existing to other: the missing one
// when a name is missing.
DWORD ErrorForMove(int error, const std::string& existing, const std::string& other) {
  struct stat st;
  if (error == ENOENT && ::lstat(existing.c_str(), &st) != 0) return ErrorFor(error, existing);
  return ErrorFor(error, other);
}

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

bool CopyBytes(int from, int to) {
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(from, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    for (ssize_t done = 0; done < n;) {
      ssize_t w = ::write(to, buffer + done, std::size_t(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) return false;
      done += w;
    }
  }
}

// Writes the copy into the target itself: an existing target is opened and
// overwritten, so every name of that file sees the new bytes, as on Windows.
BOOL CopyInto(int source, const struct stat& sourceStat, const std::string& target, bool failIfExists) {
  // Not blocking on a FIFO at the target; O_EXCL also refuses a symbolic link there.
  // A new file's permissions are the umask's, as a new Windows file takes its
  // folder's security; an existing one keeps its own.
  const int flags = O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | (failIfExists ? O_EXCL : 0);
  int out = ::open(target.c_str(), flags, 0666);
  if (out < 0) return Fail(errno == EEXIST ? ERROR_FILE_EXISTS : ErrorFor(errno, target));
  struct stat targetStat;
  if (::fstat(out, &targetStat) != 0 || !S_ISREG(targetStat.st_mode)) {
    ::close(out);
    return Fail(ERROR_ACCESS_DENIED);
  }
  // A file copied onto another name of itself: Windows holds the source
  // against writers, so the copy is refused, never an emptied source.
  if (targetStat.st_ino == sourceStat.st_ino && targetStat.st_dev == sourceStat.st_dev) {
    ::close(out);
    return Fail(ERROR_SHARING_VIOLATION);
  }
  // Held while written: a second copy to the same target at one time is
  // refused, as Windows refuses a file that a writer opened without sharing.
  if (::flock(out, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(out);
    return Fail(error == EWOULDBLOCK ? ERROR_SHARING_VIOLATION : ErrorFor(error, target));
  }
  auto fail = [&](int error) {
    ::close(out);
    return Fail(ErrorFor(error, target));
  };
  if (::fcntl(out, F_SETFL, ::fcntl(out, F_GETFL) & ~O_NONBLOCK) != 0 || ::ftruncate(out, 0) != 0 ||
      !CopyBytes(source, out))
    return fail(errno);
  struct timespec times[2] = {sourceStat.st_atim, sourceStat.st_mtim};
  // The copy is the user's to change: a read-only source still gives a writable copy.
  if ((targetStat.st_mode & S_IWUSR) == 0 && ::fchmod(out, (targetStat.st_mode & 07777) | S_IWUSR) != 0)
    return fail(errno);
  if (::futimens(out, times) != 0 || ::fsync(out) != 0) return fail(errno);
  if (::close(out) != 0) return Fail(ErrorFor(errno, target));
  return TRUE;
}

// Windows compares names without regard to case; this folds ASCII and Latin-1.
char16_t Fold(char16_t c) {
  if (c >= u'a' && c <= u'z') return char16_t(c - 32);
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return char16_t(c - 32);
  if (c == 0xFF) return 0x178;
  return c;
}

std::u16string FoldedWide(const std::string& ansi) {
  // No byte gives more than one unit; a UTF-8 name gives fewer.
  std::u16string wide(ansi.size(), u'\0');
  if (!ansi.empty())
    wide.resize(std::size_t(MultiByteToWideChar(CP_ACP, 0, ansi.data(), int(ansi.size()),
                                                reinterpret_cast<LPWSTR>(wide.data()), int(wide.size()))));
  for (char16_t& c : wide) c = Fold(c);
  return wide;
}

// '*' any run of characters, '?' any one; a final ".*" also matches a name
// without an extension, as "*.*" matches every name on Windows.
bool Matches(const char16_t* pattern, const char16_t* name) {
  if (*pattern == 0) return *name == 0;
  if (*pattern == u'*') {
    for (const char16_t* n = name;; ++n) {
      if (Matches(pattern + 1, n)) return true;
      if (*n == 0) return false;
    }
  }
  if (*name == 0) return pattern[0] == u'.' && pattern[1] == u'*' && pattern[2] == 0;
  if (*pattern == u'?' || *pattern == *name) return Matches(pattern + 1, name + 1);
  return false;
}

DWORD Low(std::uint64_t v) { return DWORD(v & 0xFFFFFFFFu); }
DWORD High(std::uint64_t v) { return DWORD(v >> 32); }

struct Search {
  std::vector<WIN32_FIND_DATAA> matches;
  std::size_t next = 0;
};

std::mutex searchesMutex;
std::set<Search*>& Searches() {
  static std::set<Search*> searches;
  return searches;
}

Search* FindSearch(HANDLE handle) {
  std::lock_guard<std::mutex> lock(searchesMutex);
  auto* search = static_cast<Search*>(handle);
  return Searches().count(search) ? search : nullptr;
}

DWORD AttributesOf(const struct stat& st) {
  const DWORD kind = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
  return (st.st_mode & S_IWUSR) == 0 ? kind | FILE_ATTRIBUTE_READONLY : kind;
}

bool Describe(const std::string& folder, const std::string& ansiName, const char* posixName, WIN32_FIND_DATAA* data) {
  std::string path = (folder == "/" ? "" : folder) + "/" + posixName;
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || ansiName.size() >= MAX_PATH) return false;
  std::memset(data, 0, sizeof *data);
  data->dwFileAttributes = AttributesOf(st);
  // POSIX keeps no creation time; the last change of the contents stands in.
  data->ftCreationTime = platform::FileTimeOf(st.st_mtim);
  data->ftLastAccessTime = platform::FileTimeOf(st.st_atim);
  data->ftLastWriteTime = platform::FileTimeOf(st.st_mtim);
  if (!S_ISDIR(st.st_mode)) {
    data->nFileSizeHigh = High(std::uint64_t(st.st_size));
    data->nFileSizeLow = Low(std::uint64_t(st.st_size));
  }
  std::memcpy(data->cFileName, ansiName.c_str(), ansiName.size() + 1);
  return true;
}

}  // namespace

namespace {

BOOL Copy(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, BOOL bFailIfExists) {
  std::string source = platform::PosixPath(lpExistingFileName);
  std::string target = platform::PosixPath(lpNewFileName);
  if (source.empty() || target.empty()) return Fail(ERROR_PATH_NOT_FOUND);
  // Not blocking on a FIFO, which is refused below with every other kind of
  // file that is not a regular one.
  int in = ::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (in < 0) return Fail(ErrorFor(errno, source));
  struct stat sourceStat;
  if (::fstat(in, &sourceStat) != 0 || !S_ISREG(sourceStat.st_mode) ||
      ::fcntl(in, F_SETFL, ::fcntl(in, F_GETFL) & ~O_NONBLOCK) != 0) {
    ::close(in);
    return Fail(ERROR_ACCESS_DENIED);
  }
  struct stat targetStat;
  if (::stat(target.c_str(), &targetStat) == 0) {
    DWORD refusal = bFailIfExists                                ? ERROR_FILE_EXISTS
                    : S_ISDIR(targetStat.st_mode)                ? ERROR_ACCESS_DENIED
                    : (targetStat.st_mode & S_IWUSR) == 0        ? ERROR_ACCESS_DENIED  // read-only
                    : platform::FileHeldByAnotherProgram(target) ? ERROR_SHARING_VIOLATION
                                                                 : ERROR_SUCCESS;
    if (refusal != ERROR_SUCCESS) {
      ::close(in);
      return Fail(refusal);
    }
  }
  BOOL copied = CopyInto(in, sourceStat, target, bFailIfExists != FALSE);
  ::close(in);
  return copied;
}

}  // namespace

BOOL CopyFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, BOOL bFailIfExists) {
  if (lpExistingFileName == nullptr || lpNewFileName == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  try {
    return Copy(lpExistingFileName, lpNewFileName, bFailIfExists);
  } catch (const std::bad_alloc&) {
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  }
}

BOOL CreateHardLinkA(LPCSTR lpFileName, LPCSTR lpExistingFileName, LPSECURITY_ATTRIBUTES) {
  if (lpFileName == nullptr || lpExistingFileName == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  try {
    std::string link = platform::PosixPath(lpFileName);
    std::string existing = platform::PosixPath(lpExistingFileName);
    // linkat without AT_SYMLINK_FOLLOW links a symbolic link itself, not its target.
    if (::linkat(AT_FDCWD, existing.c_str(), AT_FDCWD, link.c_str(), 0) != 0) {
      const int error = errno;
      if (error == EPERM || error == EOPNOTSUPP) return Fail(ERROR_NOT_SUPPORTED);
      return Fail(ErrorForMove(error, existing, link));
    }
    return TRUE;
  } catch (const std::bad_alloc&) {
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  }
}

BOOL MoveFileExA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags) {
  if (lpExistingFileName == nullptr || lpNewFileName == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  if ((dwFlags & ~DWORD(MOVEFILE_REPLACE_EXISTING)) != 0) return Fail(ERROR_INVALID_PARAMETER);
  try {
    std::string existing = platform::PosixPath(lpExistingFileName);
    std::string target = platform::PosixPath(lpNewFileName);
    if ((dwFlags & MOVEFILE_REPLACE_EXISTING) == 0) {
      // A rename that refuses an existing name; where the file system cannot
      // (EINVAL), a link, which refuses one too, and the old name then goes.
      if (::renameat2(AT_FDCWD, existing.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return TRUE;
      if (errno != EINVAL) return Fail(ErrorForMove(errno, existing, target));
      if (::link(existing.c_str(), target.c_str()) != 0) return Fail(ErrorForMove(errno, existing, target));
      ::unlink(existing.c_str());
      return TRUE;
    }
    struct stat st;
    struct stat from;
    if (::lstat(target.c_str(), &st) == 0) {
      // Windows replaces neither a folder nor a read-only file.
      if (S_ISDIR(st.st_mode) || (!S_ISLNK(st.st_mode) && (st.st_mode & S_IWUSR) == 0))
        return Fail(ERROR_ACCESS_DENIED);
      if (platform::FileHeldByAnotherProgram(target)) return Fail(ERROR_SHARING_VIOLATION);
      // rename() leaves both names of one file as they are; the move is still made.
      if (::lstat(existing.c_str(), &from) == 0 && from.st_ino == st.st_ino && from.st_dev == st.st_dev) {
        if (::unlink(existing.c_str()) != 0) return Fail(ErrorFor(errno, existing));
        return TRUE;
      }
    }
    if (::rename(existing.c_str(), target.c_str()) != 0) return Fail(ErrorForMove(errno, existing, target));
    return TRUE;
  } catch (const std::bad_alloc&) {
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  }
}

BOOL ReplaceFileA(LPCSTR lpReplacedFileName, LPCSTR lpReplacementFileName, LPCSTR lpBackupFileName,
                  DWORD dwReplaceFlags, LPVOID lpExclude, LPVOID lpReserved) {
  if (lpReplacedFileName == nullptr || lpReplacementFileName == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  if (lpBackupFileName != nullptr || (dwReplaceFlags & ~DWORD(REPLACEFILE_IGNORE_MERGE_ERRORS)) != 0 ||
      lpExclude != nullptr || lpReserved != nullptr)
    return Fail(ERROR_INVALID_PARAMETER);
  try {
    std::string replaced = platform::PosixPath(lpReplacedFileName);
    std::string replacement = platform::PosixPath(lpReplacementFileName);
    struct stat kept, from;
    if (::stat(replaced.c_str(), &kept) != 0) return Fail(ErrorFor(errno, replaced));
    if (::lstat(replacement.c_str(), &from) != 0) return Fail(ErrorFor(errno, replacement));
    if (S_ISDIR(kept.st_mode) || (kept.st_mode & S_IWUSR) == 0 || !S_ISREG(from.st_mode))
      return Fail(ERROR_ACCESS_DENIED);
    if (platform::FileHeldByAnotherProgram(replaced)) return Fail(ERROR_UNABLE_TO_REMOVE_REPLACED);
    // The replaced file's security goes to its successor: its permissions, and
    // its owner where this process may give it.
    if (::chmod(replacement.c_str(), kept.st_mode & 07777) != 0) return Fail(ErrorFor(errno, replacement));
    if (::chown(replacement.c_str(), kept.st_uid, kept.st_gid) != 0 && errno != EPERM)
      return Fail(ErrorFor(errno, replacement));
    if (::rename(replacement.c_str(), replaced.c_str()) != 0) return Fail(ERROR_UNABLE_TO_MOVE_REPLACEMENT);
    return TRUE;
  } catch (const std::bad_alloc&) {
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  }
}

BOOL DeleteFileA(LPCSTR lpFileName) {
  if (lpFileName == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  std::string path = platform::PosixPath(lpFileName);
  if (::unlink(path.c_str()) != 0) return Fail(ErrorFor(errno, path));
  return TRUE;
}

DWORD GetFileAttributesA(LPCSTR lpFileName) {
  if (lpFileName == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_FILE_ATTRIBUTES;
  }
  const std::string path = platform::PosixPath(lpFileName);
  struct stat st;
  if (path.empty() || ::stat(path.c_str(), &st) != 0) {
    SetLastError(path.empty() ? ERROR_PATH_NOT_FOUND : ErrorFor(errno, path));
    return INVALID_FILE_ATTRIBUTES;
  }
  return AttributesOf(st);
}

HANDLE FindFirstFileA(LPCSTR lpFileName, LPWIN32_FIND_DATAA lpFindFileData) {
  if (lpFileName == nullptr || lpFindFileData == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  std::string ansi = lpFileName;
  std::size_t split = ansi.find_last_of("\\/");
  std::string ansiPattern = split == std::string::npos ? ansi : ansi.substr(split + 1);
  std::string folder = split == std::string::npos ? "." : platform::PosixPath(ansi.substr(0, split + 1).c_str());
  if (ansiPattern.empty()) {  // "folder\\" names no file
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) {
    SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : platform::Win32ErrorFromErrno(errno));
    return INVALID_HANDLE_VALUE;
  }
  std::u16string pattern = FoldedWide(ansiPattern);
  auto search = new Search;
  while (struct dirent* entry = ::readdir(dir)) {
    std::string ansiName = platform::Utf8ToAnsi(entry->d_name);
    WIN32_FIND_DATAA data;
    if (Matches(pattern.c_str(), FoldedWide(ansiName).c_str()) && Describe(folder, ansiName, entry->d_name, &data))
      search->matches.push_back(data);
  }
  ::closedir(dir);
  if (search->matches.empty()) {
    delete search;
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  *lpFindFileData = search->matches[search->next++];
  std::lock_guard<std::mutex> lock(searchesMutex);
  Searches().insert(search);
  return search;
}

BOOL FindNextFileA(HANDLE hFindFile, LPWIN32_FIND_DATAA lpFindFileData) {
  Search* search = FindSearch(hFindFile);
  if (search == nullptr) return Fail(ERROR_INVALID_HANDLE);
  if (lpFindFileData == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  if (search->next == search->matches.size()) return Fail(ERROR_NO_MORE_FILES);
  *lpFindFileData = search->matches[search->next++];
  return TRUE;
}

BOOL FindClose(HANDLE hFindFile) {
  Search* search = FindSearch(hFindFile);
  if (search == nullptr) return Fail(ERROR_INVALID_HANDLE);
  {
    std::lock_guard<std::mutex> lock(searchesMutex);
    Searches().erase(search);
  }
  delete search;
  return TRUE;
}
