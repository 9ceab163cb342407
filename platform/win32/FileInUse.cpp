#include "platform/win32/FileInUse.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {
namespace {

bool Exists(const std::string& posixPath) {
  struct stat st;
  return ::lstat(posixPath.c_str(), &st) == 0;
}

// Both kinds of advisory lock, tested without taking either for longer than the test.
bool Locked(int fd) {
  struct flock probe = {};
  probe.l_type = F_WRLCK;
  probe.l_whence = SEEK_SET;
  // An open file description's lock test also sees the locks of this process.
  if (::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK) return true;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return errno == EWOULDBLOCK;
  ::flock(fd, LOCK_UN);
  return false;
}

}  // namespace

bool FileHeldByAnotherProgram(const std::string& posixPath) {
  std::size_t slash = posixPath.rfind('/');
  std::string folder = slash == std::string::npos ? std::string() : posixPath.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? posixPath : posixPath.substr(slash + 1);
  if (Exists(folder + ".~lock." + name + "#") || Exists(folder + "~$" + name)) return true;
  // Not blocking on a FIFO: a lock test reads nothing.
  int fd = ::open(posixPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  bool locked = Locked(fd);
  ::close(fd);
  return locked;
}

int OpenHeld(const std::string& posixPath, int flags, unsigned mode) {
  // A holder may rename or delete the file between our open and our lock: then
  // the lock is on a file no longer under that name, and the open is retried.
  for (int attempt = 0; attempt < 100; ++attempt) {
    int fd = ::open(posixPath.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      int error = errno;
      ::close(fd);
      errno = error;
      return -1;
    }
    struct stat held, named;
    if (::fstat(fd, &held) == 0 && ::lstat(posixPath.c_str(), &named) == 0 && held.st_ino == named.st_ino &&
        held.st_dev == named.st_dev)
      return fd;
    ::close(fd);
  }
  errno = EWOULDBLOCK;
  return -1;
}

void RemoveLeftover(const std::string& posixPath) {
  // A symbolic link is no file that anyone holds: its name goes, never what it names.
  struct stat st;
  if (::lstat(posixPath.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    ::unlink(posixPath.c_str());
    return;
  }
  int fd = OpenHeld(posixPath, O_RDONLY | O_NONBLOCK);
  if (fd < 0) return;
  ::unlink(posixPath.c_str());
  ::close(fd);
}

}  // namespace platform
