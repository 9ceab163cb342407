#include "platform/win32/FileHandle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <new>
#include <set>
#include <string>

#include "platform/win32/CodePage.h"
#include "platform/win32/FileInUse.h"
#include "platform/win32/FileTime.h"
#include "platform/win32/LastError.h"
#include "platform/win32/Path.h"

namespace {

struct OpenFile {
  int fd;
  std::string path;  // the POSIX name it was opened or last renamed by
  DWORD access;
  bool deleteOnClose;
};

std::mutex filesMutex;
std::set<OpenFile*>& Files() {
  static std::set<OpenFile*> files;
  return files;
}

OpenFile* Find(HANDLE handle) {
  std::lock_guard<std::mutex> lock(filesMutex);
  auto* file = static_cast<OpenFile*>(handle);
  return Files().count(file) != 0 ? file : nullptr;
}

[[noreturn]] void Unsupported(const char* call, const char* what) {
  std::fprintf(stderr, "%s: %s is not supported\n", call, what);
  std::abort();
}

HANDLE FailOpen(DWORD error) {
  SetLastError(error);
  return INVALID_HANDLE_VALUE;
}

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

DWORD Low(std::uint64_t v) { return DWORD(v & 0xFFFFFFFFu); }
DWORD High(std::uint64_t v) { return DWORD(v >> 32); }

// As GetFileAttributesA describes a file or folder; a link opened itself is a reparse point.
DWORD AttributesOf(const struct stat& st) {
  if (S_ISLNK(st.st_mode)) return FILE_ATTRIBUTE_REPARSE_POINT;
  const DWORD kind = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
  return (st.st_mode & S_IWUSR) == 0 ? kind | FILE_ATTRIBUTE_READONLY : kind;
}

// Whether the file's name still names the file open on its descriptor.
bool StillNamed(const OpenFile& file) {
  struct stat held, named;
  return ::fstat(file.fd, &held) == 0 && ::lstat(file.path.c_str(), &named) == 0 && held.st_ino == named.st_ino &&
         held.st_dev == named.st_dev;
}

// The open(2) flags for the access asked for: no read or write access, a
// handle that only tells what it names.
int AccessFlags(DWORD access, bool create) {
  const bool read = (access & GENERIC_READ) != 0, write = (access & GENERIC_WRITE) != 0;
  if (read && write) return O_RDWR;
  if (write) return O_WRONLY;
  if (read || create) return O_RDONLY;
  return O_PATH;
}

BOOL Rename(OpenFile& file, const FILE_RENAME_INFO& info, DWORD size) {
  if (info.RootDirectory != nullptr) Unsupported("SetFileInformationByHandle", "a rename relative to a folder");
  if (!info.ReplaceIfExists) Unsupported("SetFileInformationByHandle", "a rename without ReplaceIfExists");
  const DWORD room = size - DWORD(offsetof(FILE_RENAME_INFO, FileName));
  if (info.FileNameLength == 0 || info.FileNameLength % sizeof(WCHAR) != 0 || info.FileNameLength > room)
    return Fail(ERROR_INVALID_PARAMETER);
  const int count = int(info.FileNameLength / sizeof(WCHAR));
  const int bytes = WideCharToMultiByte(CP_ACP, 0, info.FileName, count, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return Fail(ERROR_INVALID_NAME);
  std::string ansi(std::size_t(bytes), '\0');
  WideCharToMultiByte(CP_ACP, 0, info.FileName, count, ansi.data(), bytes, nullptr, nullptr);
  std::string target = platform::PosixPath(ansi.c_str());
  if (!StillNamed(file)) return Fail(ERROR_FILE_NOT_FOUND);
  struct stat st;
  if (::lstat(target.c_str(), &st) == 0 && (S_ISDIR(st.st_mode) || platform::FileHeldByAnotherProgram(target)))
    return Fail(ERROR_ACCESS_DENIED);
  if (::rename(file.path.c_str(), target.c_str()) != 0) return Fail(platform::Win32ErrorForPath(errno, target));
  file.path = std::move(target);
  return TRUE;
}

}  // namespace

HANDLE CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode, LPSECURITY_ATTRIBUTES,
                   DWORD dwCreationDisposition, DWORD dwFlagsAndAttributes, HANDLE hTemplateFile) {
  if (lpFileName == nullptr) return FailOpen(ERROR_INVALID_PARAMETER);
  if (dwShareMode != kShareAll) Unsupported("CreateFileA", "a share mode that keeps anything from others");
  if (dwCreationDisposition != CREATE_NEW && dwCreationDisposition != OPEN_EXISTING)
    Unsupported("CreateFileA", "a creation disposition other than CREATE_NEW or OPEN_EXISTING");
  if ((dwFlagsAndAttributes & ~(FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS | FILE_ATTRIBUTE_HIDDEN |
                                FILE_ATTRIBUTE_NORMAL)) != 0)
    Unsupported("CreateFileA", "a flag or attribute other than those in FileHandle.h");
  if ((dwDesiredAccess & ~(GENERIC_READ | GENERIC_WRITE | DELETE)) != 0)
    Unsupported("CreateFileA", "an access right other than GENERIC_READ, GENERIC_WRITE and DELETE");
  if (hTemplateFile != nullptr) Unsupported("CreateFileA", "a template file");
  try {
    std::string path = platform::PosixPath(lpFileName);
    if (path.empty()) return FailOpen(ERROR_PATH_NOT_FOUND);
    const bool create = dwCreationDisposition == CREATE_NEW;
    const bool linkItself = (dwFlagsAndAttributes & FILE_FLAG_OPEN_REPARSE_POINT) != 0;
    // O_EXCL takes a symbolic link for a name in use and never follows it.
    // O_NONBLOCK: opening a FIFO does not wait.
    int flags = AccessFlags(dwDesiredAccess, create) | O_CLOEXEC | O_NONBLOCK;
    if (create) flags |= O_CREAT | O_EXCL;
    if (linkItself) flags |= O_NOFOLLOW;
    int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0 && errno == ELOOP && linkItself && !create) fd = ::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return FailOpen(platform::Win32ErrorForPath(errno, path));
    struct stat st;
    const bool usable =
        ::fstat(fd, &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode) ||
                                  (S_ISDIR(st.st_mode) && (dwFlagsAndAttributes & FILE_FLAG_BACKUP_SEMANTICS)));
    if (!usable) {
      ::close(fd);
      return FailOpen(ERROR_ACCESS_DENIED);
    }
    // A holder that shares no deleting (a spreadsheet's open workbook) keeps
    // Windows from opening the file for DELETE.
    if (!create && !linkItself && (dwDesiredAccess & DELETE) != 0 && S_ISREG(st.st_mode) &&
        platform::FileHeldByAnotherProgram(path)) {
      ::close(fd);
      return FailOpen(ERROR_SHARING_VIOLATION);
    }
    auto* file = new OpenFile{fd, std::move(path), dwDesiredAccess, false};
    std::lock_guard<std::mutex> lock(filesMutex);
    Files().insert(file);
    return file;
  } catch (const std::bad_alloc&) {
    return FailOpen(ERROR_NOT_ENOUGH_MEMORY);
  }
}

BOOL GetFileInformationByHandle(HANDLE hFile, LPBY_HANDLE_FILE_INFORMATION lpFileInformation) {
  OpenFile* file = Find(hFile);
  if (file == nullptr) return Fail(ERROR_INVALID_HANDLE);
  if (lpFileInformation == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  struct stat st;
  if (::fstat(file->fd, &st) != 0) return Fail(platform::Win32ErrorFromErrno(errno));
  BY_HANDLE_FILE_INFORMATION& info = *lpFileInformation;
  info = {};
  info.dwFileAttributes = AttributesOf(st);
  info.ftCreationTime = platform::FileTimeOf(st.st_mtim);
  info.ftLastAccessTime = platform::FileTimeOf(st.st_atim);
  info.ftLastWriteTime = platform::FileTimeOf(st.st_mtim);
  const auto device = std::uint64_t(st.st_dev);
  info.dwVolumeSerialNumber = Low(device) ^ High(device);
  if (S_ISREG(st.st_mode)) {
    info.nFileSizeHigh = High(std::uint64_t(st.st_size));
    info.nFileSizeLow = Low(std::uint64_t(st.st_size));
  }
  info.nNumberOfLinks = DWORD(st.st_nlink);
  info.nFileIndexHigh = High(std::uint64_t(st.st_ino));
  info.nFileIndexLow = Low(std::uint64_t(st.st_ino));
  return TRUE;
}

DWORD GetFinalPathNameByHandleA(HANDLE hFile, LPSTR lpszFilePath, DWORD cchFilePath, DWORD dwFlags) {
  if (dwFlags != 0) Unsupported("GetFinalPathNameByHandleA", "a flag");
  OpenFile* file = Find(hFile);
  if (file == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  struct stat st;
  if (::fstat(file->fd, &st) != 0 || (!S_ISDIR(st.st_mode) && st.st_nlink == 0)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return 0;
  }
  try {
    // The kernel's name of the descriptor's file, links resolved; a buffer
    // that it fills may have cut it short.
    const std::string descriptor = "/proc/self/fd/" + std::to_string(file->fd);
    std::string link(256, '\0');
    ssize_t length;
    while ((length = ::readlink(descriptor.c_str(), link.data(), link.size())) == ssize_t(link.size()))
      link.resize(link.size() * 2);
    if (length <= 0) {
      SetLastError(ERROR_FILE_NOT_FOUND);
      return 0;
    }
    link.resize(std::size_t(length));
    const std::string ansi = platform::Utf8ToAnsi(link);
    if (lpszFilePath == nullptr || ansi.size() >= cchFilePath) return DWORD(ansi.size() + 1);
    ansi.copy(lpszFilePath, ansi.size());
    lpszFilePath[ansi.size()] = '\0';
    return DWORD(ansi.size());
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
}

BOOL LockFileEx(HANDLE hFile, DWORD dwFlags, DWORD dwReserved, DWORD nNumberOfBytesToLockLow,
                DWORD nNumberOfBytesToLockHigh, LPOVERLAPPED lpOverlapped) {
  if (dwFlags != (LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY))
    Unsupported("LockFileEx", "a lock that is shared or waits");
  OpenFile* file = Find(hFile);
  if (file == nullptr) return Fail(ERROR_INVALID_HANDLE);
  if (dwReserved != 0 || lpOverlapped == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  const std::uint64_t offset = (std::uint64_t(lpOverlapped->OffsetHigh) << 32) | lpOverlapped->Offset;
  const std::uint64_t length = (std::uint64_t(nNumberOfBytesToLockHigh) << 32) | nNumberOfBytesToLockLow;
  constexpr auto kLargest = std::uint64_t(std::numeric_limits<off_t>::max());
  if (length == 0) Unsupported("LockFileEx", "an empty range");
  if (offset > kLargest || length > kLargest - offset) Unsupported("LockFileEx", "a range beyond 2^63 bytes");
  struct flock lock = {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = off_t(offset);
  lock.l_len = off_t(length);
  if (::fcntl(file->fd, F_OFD_SETLK, &lock) == 0) return TRUE;
  if (errno == EAGAIN || errno == EACCES) return Fail(ERROR_LOCK_VIOLATION);
  // A handle without write access, or one that only tells what it names.
  if (errno == EBADF) return Fail(ERROR_ACCESS_DENIED);
  return Fail(platform::Win32ErrorFromErrno(errno));
}

BOOL SetFileInformationByHandle(HANDLE hFile, FILE_INFO_BY_HANDLE_CLASS FileInformationClass, LPVOID lpFileInformation,
                                DWORD dwBufferSize) {
  if (FileInformationClass != FileRenameInfo && FileInformationClass != FileDispositionInfo)
    Unsupported("SetFileInformationByHandle", "an information class other than FileRenameInfo or FileDispositionInfo");
  OpenFile* file = Find(hFile);
  if (file == nullptr) return Fail(ERROR_INVALID_HANDLE);
  if (lpFileInformation == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  if ((file->access & DELETE) == 0) return Fail(ERROR_ACCESS_DENIED);
  if (FileInformationClass == FileDispositionInfo) {
    if (dwBufferSize < sizeof(FILE_DISPOSITION_INFO)) return Fail(ERROR_INVALID_PARAMETER);
    file->deleteOnClose = static_cast<const FILE_DISPOSITION_INFO*>(lpFileInformation)->DeleteFile != 0;
    return TRUE;
  }
  if (dwBufferSize < sizeof(FILE_RENAME_INFO)) return Fail(ERROR_INVALID_PARAMETER);
  try {
    return Rename(*file, *static_cast<const FILE_RENAME_INFO*>(lpFileInformation), dwBufferSize);
  } catch (const std::bad_alloc&) {
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  }
}

BOOL CloseHandle(HANDLE hObject) {
  auto* file = static_cast<OpenFile*>(hObject);
  {
    std::lock_guard<std::mutex> lock(filesMutex);
    if (Files().erase(file) == 0) return Fail(ERROR_INVALID_HANDLE);
  }
  if (file->deleteOnClose && StillNamed(*file)) ::unlink(file->path.c_str());
  ::close(file->fd);
  delete file;
  return TRUE;
}
