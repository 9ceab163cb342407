// The program's exit statuses, one row each: the code and what gives it. The
// causes are written as --help prints them, and every user's document names
// each one beside its code (tests/app/UserDocumentsTest.cpp).
#pragma once

enum class ExitStatus { Done = 0, Failed = 1, Refused = 2 };

struct ExitStatusEntry {
  ExitStatus status;
  const char* causes[3];  // what gives the status, each after "when"; nullptr past the last
};

inline constexpr ExitStatusEntry ExitStatusTable[] = {
    {ExitStatus::Done, {"the last status was no error"}},
    {ExitStatus::Failed,
     {"the last status was an error", "start-up ran out of memory",
      "standard output or standard error could not be written"}},
    // Nothing is run then.
    {ExitStatus::Refused, {"an option is bad", "--folder names no folder", "there is no display"}},
};

constexpr int ExitCode(ExitStatus status) { return static_cast<int>(status); }
