// The program between a test and its child (tests/support/ChildProcess.h),
// so that the child's peak resident size is its own. The kernel counts in a
// process's peak the memory it held before its exec, which for a child forked
// (or vforked, or spawned) from a test is the whole test process: a test that
// holds 500 MB would see a child of 1 MB peak at 500. This small program is
// exec'd first, then forks the child from itself, so the child's peak starts
// from this program's megabyte or so.
//
//   kx_child_launcher [--terminal] [--directory DIR] [--file-size-limit BYTES] -- PROGRAM [ARG...]
//
// Standard input, output and error are the child's; descriptor 3 is a stream
// socket to the test, on which it writes the child's process id as a line once
// forked ("-1" when the fork failed), then, once the test has shut its side
// down (it will not signal the child again), reaps the child and writes its
// wait status and peak resident size in KiB ("STATUS KIB"). Until then an
// ended child stays a zombie, so that its process id names no other process
// while the test may still signal it. The child gets no other descriptor, goes
// with this program (which goes with the test), and runs PROGRAM (a path) in
// DIR, with this program's environment; with --terminal, standard input is
// a terminal, which becomes the controlling terminal of a new session that
// the child leads; with
// --file-size-limit, it may write no file longer (RLIMIT_FSIZE), and SIGXFSZ
// is ignored so that a longer write fails with EFBIG instead of ending it. A
// child that cannot be started exits with status 127.
//
// Built without sanitizers: its own resident size is the floor of every
// child's figure.
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kTest = 3;

void Report(const char* line) {
  for (std::size_t done = 0, size = std::strlen(line); done < size;) {
    const ssize_t n = write(kTest, line + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// Blocks until the test has shut its side of the socket down (or has gone).
void AwaitTheTest() {
  char byte;
  while (true) {
    const ssize_t n = read(kTest, &byte, 1);
    if (n == 0 || (n < 0 && errno != EINTR)) return;
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Goes with the test; a test already gone leaves nobody to report to.
  const pid_t test = getppid();
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (getppid() != test) return 1;

  bool terminal = false;
  const char* directory = nullptr;
  const char* fileSizeLimit = nullptr;
  int first = 1;
  for (; first < argc && std::strcmp(argv[first], "--") != 0; ++first) {
    if (std::strcmp(argv[first], "--terminal") == 0)
      terminal = true;
    else if (std::strcmp(argv[first], "--directory") == 0 && first + 1 < argc)
      directory = argv[++first];
    else if (std::strcmp(argv[first], "--file-size-limit") == 0 && first + 1 < argc)
      fileSizeLimit = argv[++first];
    else
      break;
  }
  if (first + 1 >= argc || std::strcmp(argv[first], "--") != 0) {
    std::fprintf(stderr,
                 "usage: kx_child_launcher [--terminal] [--directory DIR] [--file-size-limit BYTES] "
                 "-- PROGRAM [ARG...]\n");
    return 2;
  }
  ++first;
  fcntl(kTest, F_SETFD, FD_CLOEXEC);
  close_range(kTest + 1, ~0U, 0);
  if (fileSizeLimit != nullptr) {
    signal(SIGXFSZ, SIG_IGN);
    const rlim_t bytes = std::strtoull(fileSizeLimit, nullptr, 10);
    const rlimit limit{bytes, bytes};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 1;
  }

  const pid_t child = fork();
  if (child == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The session's leader, as the terminal's hangup is its affair alone.
    if (terminal) {
      setsid();
      ioctl(0, TIOCSCTTY, 0);
    }
    if (directory != nullptr && chdir(directory) != 0) _exit(127);
    execv(argv[first], argv + first);
    _exit(127);
  }
  char line[64];
  std::snprintf(line, sizeof line, "%d\n", child < 0 ? -1 : static_cast<int>(child));
  Report(line);
  if (child < 0) return 1;
  // The child's streams are its own: the test sees their end when it ends.
  close(0);
  close(1);
  close(2);

  AwaitTheTest();
  int status = 0;
  rusage usage{};
  while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  std::snprintf(line, sizeof line, "%d %ld\n", status, usage.ru_maxrss);
  Report(line);
  return 0;
}
