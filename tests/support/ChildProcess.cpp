/*
 * Spawn starts the launcher with its standard streams on pipes or a pseudo-terminal and a socket
 * on descriptor 3, and reads the program's process id from that socket. Exchange then moves input
 * and output until the streams close, and Reap has the launcher collect the program and report how
 * it ended. RunOnTerminal makes these calls in a row, while Child makes the first in its
 * constructor and the others in Wait, so that signals and line reads fit in between.
 */
#include "tests/support/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>

extern char** environ;

namespace kxtest {

std::string FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    // An empty entry means the current directory: "/a::/b" tries "/a/name", "./name" and
    // "/b/name", in that order.
    const std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

namespace {

// The -1 left behind makes a second call harmless, and poll skips a negative descriptor.
void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

struct Spawned {
  pid_t launcher = -1;  // tests/support/ChildLauncher.cpp, this process's child
  pid_t pid = -1;       // the program, the launcher's child
  int input = -1, output = -1, errors = -1;
  int report = -1;  // the launcher's socket: the program's process id, then how it ended
};

// A line the launcher wrote, without its newline; "" when it wrote none.
std::string ReportLine(int report) {
  std::string line;
  char c;
  while (true) {
    // One byte at a time, so that nothing after the newline is taken and lost to the next call.
    const ssize_t n = read(report, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || c == '\n') return line;
    line += c;
  }
}

// The launcher is spawned (nothing of this process is copied), and it forks
// the program from itself, so the program's peak is its own.
Spawned Spawn(const Command& command, const winsize* terminal) {
  Spawned spawned;
  if (command.argv.empty()) return spawned;
  std::vector<std::string> words = {KX_CHILD_LAUNCHER};
  if (terminal) words.push_back("--terminal");
  if (!command.directory.empty()) words.insert(words.end(), {"--directory", command.directory.string()});
  if (command.fileSizeLimit) words.insert(words.end(), {"--file-size-limit", std::to_string(*command.fileSizeLimit)});
  words.push_back("--");
  const std::size_t program = words.size();
  words.insert(words.end(), command.argv.begin(), command.argv.end());
  // The search uses this process's PATH, even where command.environment sets another. A name not
  // found stays as it is, and the launcher's execv, which searches no PATH, takes it as a relative
  // path.
  if (words[program].find('/') == std::string::npos)
    if (const std::string found = FindOnPath(words[program]); !found.empty()) words[program] = found;
  std::vector<char*> argv;
  // These pointers lead into the strings of words, which must not grow or change from here until
  // the spawn.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  std::vector<std::string> variables;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string variable = *entry;
    bool replaced = false;
    // The "=" is part of the match, so that replacing HOME leaves a variable such as HOMEPAGE
    // alone.
    for (const auto& [name, value] : command.environment) replaced |= variable.rfind(name + "=", 0) == 0;
    if (!replaced) variables.push_back(variable);
  }
  for (const auto& [name, value] : command.environment)
    if (value) variables.push_back(name + "=" + *value);
  std::vector<char*> envp;
  for (std::string& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);

  int in[2] = {-1, -1}, out[2] = {-1, -1}, err[2] = {-1, -1}, report[2] = {-1, -1};
  // The chain stops at the first failure and leaves the later descriptors at -1, which CloseFd
  // accepts. All are close-on-exec, with openpty's pair marked afterwards as it takes no such
  // flag.
  const bool ok = (!command.input || terminal || pipe2(in, O_CLOEXEC) == 0) &&
                  (terminal ? openpty(&out[0], &out[1], nullptr, nullptr, terminal) == 0 &&
                                  fcntl(out[0], F_SETFD, FD_CLOEXEC) == 0 && fcntl(out[1], F_SETFD, FD_CLOEXEC) == 0
                            : pipe2(out, O_CLOEXEC) == 0) &&
                  (command.errors != Errors::kCaptured || pipe2(err, O_CLOEXEC) == 0) &&
                  socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, report) == 0;
  const int devNull = open("/dev/null", O_RDWR | O_CLOEXEC);
  const int standardInput = terminal ? out[1] : command.input ? in[0] : devNull;
  const int standardError = command.errors == Errors::kCaptured     ? err[1]
                            : command.errors == Errors::kWithOutput ? out[1]
                                                                    : devNull;
  if (ok && devNull >= 0) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copies made by dup2 lose the close-on-exec flag, so these four outlive the exec while
    // the originals close.
    posix_spawn_file_actions_adddup2(&actions, standardInput, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, standardError, 2);
    posix_spawn_file_actions_adddup2(&actions, report[1], 3);
    // The program starts with no signal blocked, whatever this thread blocks.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    if (posix_spawn(&spawned.launcher, argv[0], &actions, &attributes, argv.data(), envp.data()) != 0)
      spawned.launcher = -1;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
  }
  if (devNull >= 0) close(devNull);
  // The child's ends must close here: while this process held out[1] or err[1], reading those
  // streams would never come to an end.
  CloseFd(in[0]);
  CloseFd(out[1]);
  CloseFd(err[1]);
  CloseFd(report[1]);
  // An empty line gives 0 and a failed fork gives -1, so both count as not started.
  if (spawned.launcher > 0) spawned.pid = std::atoi(ReportLine(report[0]).c_str());
  if (spawned.pid <= 0) {
    CloseFd(in[1]);
    CloseFd(out[0]);
    CloseFd(err[0]);
    CloseFd(report[0]);
    if (spawned.launcher > 0) waitpid(spawned.launcher, nullptr, 0);
    spawned = Spawned{};
    return spawned;
  }
  spawned.input = in[1];
  spawned.output = out[0];
  spawned.errors = err[0];
  spawned.report = report[0];
  return spawned;
}

// Writes the input and reads both streams until the child closes them (a
// terminal's side reports EIO once the child and its terminal are gone).
void Exchange(int& input, std::string& pending, int& output, std::string& out, int& errors, std::string& err) {
  // With nothing to send, closing at once gives the program end-of-file instead of a wait for
  // input.
  if (pending.empty()) CloseFd(input);
  while (input >= 0 || output >= 0 || errors >= 0) {
    pollfd fds[3] = {{input, POLLOUT, 0}, {output, POLLIN, 0}, {errors, POLLIN, 0}};
    if (poll(fds, 3, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (fds[0].revents != 0) {
      const ssize_t n = write(input, pending.data(), pending.size());
      if (n > 0) pending.erase(0, std::size_t(n));
      // Any other error, such as EPIPE from a program that stopped reading, drops the rest, so
      // that the next line closes the pipe.
      if (n < 0 && errno != EINTR && errno != EAGAIN) pending.clear();
      if (pending.empty()) CloseFd(input);
    }
    for (auto [fd, text] : {std::pair{&output, &out}, std::pair{&errors, &err}}) {
      const pollfd& polled = fds[fd == &output ? 1 : 2];
      // A hangup without data also sets revents; the read then returns 0 or fails, and the
      // descriptor is closed.
      if (polled.revents == 0) continue;
      char buffer[65536];
      const ssize_t n = read(*fd, buffer, sizeof buffer);
      if (n > 0)
        text->append(buffer, std::size_t(n));
      else if (n == 0 || errno != EINTR)
        CloseFd(*fd);
    }
  }
  CloseFd(input);
}

// Tells the launcher that the program will not be signalled again, then takes
// how it ended from the launcher, which reaps it, and reaps the launcher.
void Reap(pid_t launcher, int& report, Outcome& outcome) {
  // Only the sending side shuts: the launcher's read sees the end and it goes on to wait4, while
  // its report can still come back.
  shutdown(report, SHUT_WR);
  int status = 0;
  long peak = 0;
  // The status is wait4's raw value: "1792 1500" gives exit code 7 (1792 is 7 * 256), and "9 1500"
  // gives signal 9 and exit code -1. Without a report the outcome keeps its defaults.
  if (std::istringstream(ReportLine(report)) >> status >> peak) {
    outcome.peakResidentKiB = peak;
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  }
  CloseFd(report);
  while (waitpid(launcher, nullptr, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

Command Headless(std::vector<std::string> argv, std::filesystem::path directory) {
  Command command;
  command.argv = std::move(argv);
  command.directory = std::move(directory);
  command.environment = {{"DISPLAY", std::nullopt}, {"KESTRIX_RENDERER", std::nullopt}};
  return command;
}

Outcome RunCommand(const Command& command) {
  Child child(command);
  // The outcome is copied out before child is destroyed, and the destructor's own Wait then
  // returns at once.
  return child.Wait();
}

Child::Child(const Command& command) {
  // A child that stops reading its input must not end the test with SIGPIPE.
  if (command.input) signal(SIGPIPE, SIG_IGN);
  const Spawned spawned = Spawn(command, nullptr);
  launcher_ = spawned.launcher;
  pid_ = spawned.pid;
  input_ = spawned.input;
  output_ = spawned.output;
  errors_ = spawned.errors;
  report_ = spawned.report;
  // The input is only kept here and goes out in Wait, so a ReadLine before that gets just what the
  // program prints without it.
  pendingInput_ = command.input.value_or("");
  // A program that did not start counts as ended, which turns Signal and Wait into no-ops.
  ended_ = pid_ <= 0;
}

// Blocks until the program ends by itself, as no signal is sent here.
Child::~Child() { Wait(); }

void Child::Signal(int signal) const {
  // Until Reap the launcher leaves the program unreaped, so the id is still its own; afterwards it
  // could name another process.
  if (!ended_) kill(pid_, signal);
}

std::string Child::ReadLine() {
  std::string line;
  char c;
  while (output_ >= 0) {
    // Reading single bytes leaves the rest for Wait, whose Outcome::out lacks the lines already
    // taken here.
    const ssize_t n = read(output_, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || c == '\n') break;
    line += c;
  }
  return line;
}

const Outcome& Child::Wait() {
  if (ended_) return outcome_;
  Exchange(input_, pendingInput_, output_, outcome_.out, errors_, outcome_.err);
  Reap(launcher_, report_, outcome_);
  ended_ = true;
  return outcome_;
}

Outcome RunOnTerminal(const Command& command, unsigned short columns) {
  winsize size{};
  size.ws_row = 24;
  size.ws_col = columns;
  Spawned spawned = Spawn(command, &size);
  Outcome outcome;
  if (spawned.pid <= 0) return outcome;
  // Spawn opens no input pipe for a terminal and ignores command.input, so there is nothing to
  // send.
  std::string none;
  Exchange(spawned.input, none, spawned.output, outcome.out, spawned.errors, outcome.err);
  Reap(spawned.launcher, spawned.report, outcome);
  return outcome;
}

}  // namespace kxtest
