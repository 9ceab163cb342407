// Another program run as a child of the test: its arguments as words (no
// shell), its working directory and environment, its standard input; what it
// printed and how it ended. Run waits for it; Child runs it in the background
// to be signalled; RunOnTerminal gives it a pseudo-terminal. Each is started
// through a small program of its own (tests/support/ChildLauncher.cpp), so
// that it holds its standard streams alone and its peak memory is its own.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kxtest {

// Where the child's standard error goes.
enum class Errors {
  kCaptured,    // Outcome::err
  kWithOutput,  // into Outcome::out, in the order the child wrote them
  kDropped,     // /dev/null
};

struct Command {
  // The program first; a name without a slash is looked up on PATH.
  std::vector<std::string> argv;
  // Empty: this process's working directory.
  std::filesystem::path directory;
  // Variables set in (or, without a value, removed from) this process's environment.
  std::vector<std::pair<std::string, std::optional<std::string>>> environment;
  // Standard input; without it, /dev/null.
  std::optional<std::string> input;
  Errors errors = Errors::kCaptured;
  // The largest file the child may write (RLIMIT_FSIZE), SIGXFSZ ignored so
  // that a longer write fails with EFBIG instead of ending the child.
  std::optional<rlim_t> fileSizeLimit;
};

struct Outcome {
  int exitCode = -1;  // -1 when it did not start or did not exit by itself
  int signal = 0;     // the signal that ended it, if one did
  std::string out;
  std::string err;
  // Its largest resident size in KiB (with its children's): its own, whatever
  // this process holds, but for the launcher's megabyte or so.
  long peakResidentKiB = 0;
};

// The path of an executable program of that name on PATH; "" when there is none.
std::string FindOnPath(const std::string& name);

// The command with DISPLAY and KESTRIX_RENDERER removed: the program's batch
// mode, whatever display and renderer the test's shell has.
Command Headless(std::vector<std::string> argv, std::filesystem::path directory = {});

// Runs the command to its end.
Outcome RunCommand(const Command& command);

// A command started in the background; waited for when it goes.
class Child {
 public:
  explicit Child(const Command& command);
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool Started() const { return pid_ > 0; }
  void Signal(int signal) const;
  // The next line of its standard output, without the newline; "" at its end.
  std::string ReadLine();
  // Reads its output to the end and waits for it; the same outcome once ended.
  const Outcome& Wait();

 private:
  pid_t launcher_ = -1;
  pid_t pid_ = -1;
  int input_ = -1, output_ = -1, errors_ = -1, report_ = -1;
  std::string pendingInput_;
  Outcome outcome_;
  bool ended_ = false;
};

// Runs the command with its standard input and output on a new
// pseudo-terminal of that many columns (24 rows); Outcome::out is what it
// wrote there. Errors::kWithOutput puts its standard error there too.
Outcome RunOnTerminal(const Command& command, unsigned short columns);

}  // namespace kxtest
