#include "platform/win32/FileHandle.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <new>
#include <set>
#include <string>

#include "platform/win32/FileInUse.h"
#include "platform/win32/LastError.h"
#include "platform/win32/Path.h"

namespace {

struct OpenFile {
  int fd;
  std::string path;
  bool deleteOnClose;
};

std::mutex filesMutex;
std::set<OpenFile*>& Files() {
  static std::set<OpenFile*> files;
  return files;
}

[[noreturn]] void Unsupported(const char* what) {
  std::fprintf(stderr, "CreateFileA: %s is not supported\n", what);
  std::abort();
}

HANDLE Fail(DWORD error) {
  SetLastError(error);
  return INVALID_HANDLE_VALUE;
}

HANDLE Keep(OpenFile* file) {
  std::lock_guard<std::mutex> lock(filesMutex);
  Files().insert(file);
  return file;
}

// The handle of a program that asks whether it may replace or delete the file.
HANDLE OpenForDeletion(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return Fail(platform::Win32ErrorForPath(errno, path));
  if (S_ISDIR(st.st_mode)) return Fail(ERROR_ACCESS_DENIED);
  if (platform::FileHeldByAnotherProgram(path)) return Fail(ERROR_SHARING_VIOLATION);
  int fd = ::open(path.c_str(), O_PATH | O_CLOEXEC);
  if (fd < 0) return Fail(platform::Win32ErrorForPath(errno, path));
  return Keep(new OpenFile{fd, path, false});
}

}  // namespace

HANDLE CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode, LPSECURITY_ATTRIBUTES,
                   DWORD dwCreationDisposition, DWORD dwFlagsAndAttributes, HANDLE hTemplateFile) {
  if (lpFileName == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  if (dwDesiredAccess == DELETE) {
    if (dwShareMode != (FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE) ||
        dwCreationDisposition != OPEN_EXISTING || dwFlagsAndAttributes != 0 || hTemplateFile != nullptr)
      Unsupported("DELETE access other than with every sharing, OPEN_EXISTING and no flag");
    try {
      std::string path = platform::PosixPath(lpFileName);
      if (path.empty()) return Fail(ERROR_PATH_NOT_FOUND);
      return OpenForDeletion(path);
    } catch (const std::bad_alloc&) {
      return Fail(ERROR_NOT_ENOUGH_MEMORY);
    }
  }
  if (dwShareMode != 0) Unsupported("a share mode other than 0");
  if (dwCreationDisposition != OPEN_ALWAYS) Unsupported("a creation disposition other than OPEN_ALWAYS");
  if ((dwFlagsAndAttributes & ~(FILE_FLAG_DELETE_ON_CLOSE | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_NORMAL)) != 0)
    Unsupported("a flag other than FILE_FLAG_DELETE_ON_CLOSE");
  if (hTemplateFile != nullptr) Unsupported("a template file");
  (void)dwDesiredAccess;  // the file is always opened for reading and writing
  try {
    std::string path = platform::PosixPath(lpFileName);
    if (path.empty()) return Fail(ERROR_PATH_NOT_FOUND);
    int fd = platform::OpenHeld(path, O_RDWR | O_CREAT, 0666);
    if (fd < 0) {
      return Fail(errno == EWOULDBLOCK ? ERROR_SHARING_VIOLATION : platform::Win32ErrorForPath(errno, path));
    }
    return Keep(new OpenFile{fd, std::move(path), (dwFlagsAndAttributes & FILE_FLAG_DELETE_ON_CLOSE) != 0});
  } catch (const std::bad_alloc&) {
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  }
}

BOOL CloseHandle(HANDLE hObject) {
  auto* file = static_cast<OpenFile*>(hObject);
  {
    std::lock_guard<std::mutex> lock(filesMutex);
    if (Files().erase(file) == 0) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
  }
  if (file->deleteOnClose) ::unlink(file->path.c_str());
  ::close(file->fd);
  delete file;
  return TRUE;
}
