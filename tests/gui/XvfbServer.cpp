/*
 * Runs Xvfb as a child process and learns its display name through a pipe. Start forks and execs
 * the server with the pipe's write end, then blocks until a display number arrives or the pipe
 * closes. The process id kept in pid_ lets the destructor stop and reap the child.
 */
#include "XvfbServer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

namespace kxtest {

namespace {

std::string FindOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    // An empty PATH entry stands for the current directory.
    const std::string candidate = (dir.empty() ? "." : dir) + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

}  // namespace

bool XvfbServer::Installed() { return !FindOnPath("Xvfb").empty(); }

std::string XvfbServer::Start(std::string* error, const std::string& screen) {
  const std::string program = FindOnPath("Xvfb");
  int fds[2];
  if (program.empty() || pipe(fds) != 0) {
    *error = program.empty() ? "Xvfb is not on the PATH" : "pipe failed";
    return "";
  }
  // Only the read end closes on exec; Xvfb must inherit the write end to report through it.
  fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  const std::string displayFd = std::to_string(fds[1]);
  const char* argv[] = {program.c_str(), "-displayfd", displayFd.c_str(), "-screen", "0", screen.c_str(),
                        "-nolisten", "tcp", "-noreset", nullptr};
  pid_ = fork();
  if (pid_ == 0) {
    // The server goes with the test process, however that ends.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    const int devNull = open("/dev/null", O_RDWR);
    dup2(devNull, 0);
    dup2(devNull, 1);
    dup2(devNull, 2);
    execv(program.c_str(), const_cast<char**>(argv));
    _exit(127);
  }
  // While the parent held this end open, the read below would never see end of file if the child
  // exited without reporting.
  close(fds[1]);
  if (pid_ < 0) {
    close(fds[0]);
    *error = "cannot start " + program;
    return "";
  }
  // Xvfb writes the display number followed by a newline once it accepts clients.
  std::string number;
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (number.empty()) {
    *error = program + " did not report a display";
    return "";
  }
  return ":" + number;
}

XvfbServer::~XvfbServer() {
  // Passing -1 to kill would signal every process this user may signal.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  waitpid(pid_, &status, 0);
}

}  // namespace kxtest
