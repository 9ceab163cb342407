#include "platform/spreadsheet/PackageFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "platform/com/HResult.h"
#include "platform/win32/FileInUse.h"
#include "platform/win32/LastError.h"

namespace platform::spreadsheet {
namespace {

HRESULT FromErrno(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED);
    case ENOSPC:
      return HRESULT_FROM_WIN32(ERROR_DISK_FULL);
    case ENOMEM:
      return HRESULT_FROM_WIN32(ERROR_NOT_ENOUGH_MEMORY);
    default:
      return HRESULT_FROM_WIN32(ERROR_WRITE_FAULT);
  }
}

HRESULT WriteFileDurably(const std::string& path, const std::string& bytes, int& held) {
  // A new file of its own, whatever stood at the name (a leftover goes, one
  // that another save holds stays), so that no other name of a file is ever
  // written through. Held while written: a second save to the same file at
  // one time stops here instead of writing into this one.
  int fd = platform::OpenHeld(path, O_WRONLY | O_CREAT | O_EXCL, 0666);
  if (fd < 0 && errno == EEXIST) {
    platform::RemoveLeftover(path);
    fd = platform::OpenHeld(path, O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd < 0 && errno == EEXIST) errno = EWOULDBLOCK;
  }
  if (fd < 0) return errno == EWOULDBLOCK ? HRESULT_FROM_WIN32(ERROR_SHARING_VIOLATION) : FromErrno(errno);
  auto fail = [&](int error) {
    ::unlink(path.c_str());
    ::close(fd);
    return FromErrno(error);
  };
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t count = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return fail(errno);
    done += static_cast<std::size_t>(count);
  }
  if (::fsync(fd) != 0) return fail(errno);
  held = fd;  // still held: the caller renames it, then closes it
  return S_OK;
}

}  // namespace

FileResult ReadWholeFile(const std::string& path, std::size_t limit, std::string& bytes) {
  // Not waiting on a FIFO: only a regular file is read.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    return FromErrno(errno);
  }
  struct stat st;
  HRESULT result = S_OK;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    result = HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED);
  else if (static_cast<unsigned long long>(st.st_size) > limit)
    result = HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE);
  char buffer[65536];
  while (SUCCEEDED(result)) {
    ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      result = FromErrno(errno);
      break;
    }
    if (count == 0) break;
    if (bytes.size() + static_cast<std::size_t>(count) > limit) {
      result = HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE);  // it grew while read
      break;
    }
    bytes.append(buffer, static_cast<std::size_t>(count));
  }
  ::close(fd);
  return result;
}

FileResult SaveFileAtomically(const std::string& temporary, const std::string& target, const std::string& bytes) {
  int held = -1;
  HRESULT result = WriteFileDurably(temporary, bytes, held);
  if (FAILED(result)) return result;
  // An existing file's permissions and owner go to its successor, as
  // ReplaceFileW gives it the replaced file's security on Windows.
  struct stat replaced;
  if (::stat(target.c_str(), &replaced) == 0 && S_ISREG(replaced.st_mode) &&
      (::fchmod(held, replaced.st_mode & 07777) != 0 ||
       (::fchown(held, replaced.st_uid, replaced.st_gid) != 0 && errno != EPERM))) {
    result = FromErrno(errno);
    ::unlink(temporary.c_str());
  } else if (platform::FileHeldByAnotherProgram(target)) {
    // Another program may have opened the file since the workbook was opened.
    result = HRESULT_FROM_WIN32(ERROR_SHARING_VIOLATION);
    ::unlink(temporary.c_str());
  } else if (std::rename(temporary.c_str(), target.c_str()) != 0) {
    result = FromErrno(errno);
    ::unlink(temporary.c_str());
  }
  ::close(held);
  return result;
}

void RemoveLeftoverFile(const std::string& path) { platform::RemoveLeftover(path); }

std::string FullPathName(const std::string& path) {
  char resolved[PATH_MAX];
  return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

}  // namespace platform::spreadsheet
