// Another program run as a child of the test, on Windows: its arguments as
// words, its working directory; what it printed and how it ended.
// Only what the tests built for Windows use: the Linux build's children in the
// background, on terminals and with limits are not built here.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kxtest {

// Where the child's standard error goes.
enum class Errors {
  kCaptured,    // Outcome::err
  kWithOutput,  // into Outcome::out, in the order the child wrote them
  kDropped,     // NUL
};

struct Command {
  // The program first.
  std::vector<std::string> argv;
  // Empty: this process's working directory.
  std::filesystem::path directory;
  Errors errors = Errors::kCaptured;
};

struct Outcome {
  int exitCode = -1;  // -1 when it did not start
  std::string out;
  std::string err;
};

// Runs the command to its end.
Outcome RunCommand(const Command& command);

}  // namespace kxtest
