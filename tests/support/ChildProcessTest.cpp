// A child of the test is the program alone: its own peak memory whatever the
// test holds, its own standard streams and nothing else of the test's, its
// signals and its exit status as it ended.
#include "tests/support/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "tests/support/PlatformState.h"
#include "tests/support/TempFolder.h"

namespace kxtest {
namespace {

namespace fs = std::filesystem;

using ChildProcessTest = PlatformStateTest;

Command Words(std::vector<std::string> argv) {
  Command command;
  command.argv = std::move(argv);
  return command;
}

// 500 MB of this process's, every page touched, as a whole test program may
// hold after its earlier cases: none of it is the child's.
TEST_F(ChildProcessTest, ThePeakIsTheProgramsOwnWhateverTheTestHolds) {
  constexpr std::size_t kHeld = std::size_t{500} << 20;
  void* held = mmap(nullptr, kHeld, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(held, MAP_FAILED);
  std::memset(held, 1, kHeld);
  const Outcome small = RunCommand(Words({"true"}));
  // dd reads /dev/zero into a block of 100 MB: every page of it resident.
  const Outcome big = RunCommand(Words({"dd", "if=/dev/zero", "of=/dev/null", "bs=100M", "count=1"}));
  const Outcome onTerminal = RunOnTerminal(Words({"true"}), 80);
  munmap(held, kHeld);

  EXPECT_EQ(small.exitCode, 0);
  EXPECT_GT(small.peakResidentKiB, 0);
  EXPECT_LT(small.peakResidentKiB, 20 << 10);
  EXPECT_EQ(big.exitCode, 0) << big.err;
  EXPECT_GE(big.peakResidentKiB, 100 << 10);
  EXPECT_LT(big.peakResidentKiB, 150 << 10);
  EXPECT_EQ(onTerminal.exitCode, 0);
  EXPECT_LT(onTerminal.peakResidentKiB, 20 << 10);
}

TEST_F(ChildProcessTest, WhatItIsGivenAndWhatComesBack) {
  const TempFolder folder("kx-child");
  const fs::path real = fs::canonical(folder.Path());
  struct Case {
    const char* name;
    Command command;
    int exitCode;
    const char* out;
    const char* err;
  };
  Case cases[] = {
      {"its exit status", Words({"sh", "-c", "exit 7"}), 7, "", ""},
      {"a program that cannot start", Words({"/nonexistent/program"}), 127, "", ""},
      {"output and errors apart", Words({"sh", "-c", "echo out; echo err >&2"}), 0, "out\n", "err\n"},
      {"its input", Words({"cat"}), 0, "typed", ""},
      {"its working directory", Words({"pwd"}), 0, "", ""},
      {"its environment", Words({"sh", "-c", "echo \"$KX_SET ${HOME-unset}\""}), 0, "set unset\n", ""},
      // Longer than the limit: the write fails (EFBIG), nothing ends the child.
      {"a file size limit", Words({"sh", "-c", "head -c 2000 /dev/zero >f; echo $?"}), 0, "1\n", ""},
      // No descriptor but its standard streams (ls reads the folder on 3).
      {"its descriptors", Words({"ls", "/proc/self/fd"}), 0, "0\n1\n2\n3\n", ""},
  };
  cases[3].command.input = "typed";
  cases[4].command.directory = folder.Path();
  const std::string pwd = real.string() + "\n";
  cases[4].out = pwd.c_str();
  cases[5].command.environment = {{"KX_SET", "set"}, {"HOME", std::nullopt}};
  cases[6].command.directory = folder.Path();
  cases[6].command.fileSizeLimit = 1000;
  cases[6].command.errors = Errors::kDropped;
  // Left open across exec by this process, which the child must not see.
  const int leaked = open("/dev/null", O_RDONLY);
  ASSERT_GE(leaked, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome outcome = RunCommand(c.command);
    EXPECT_EQ(outcome.exitCode, c.exitCode);
    EXPECT_EQ(outcome.signal, 0);
    EXPECT_EQ(outcome.out, c.out);
    EXPECT_EQ(outcome.err, c.err);
  }
  close(leaked);
  EXPECT_EQ(fs::file_size(folder.Path() / "f"), 1000u);
}

TEST_F(ChildProcessTest, ErrorsGoWithTheOutputInTheirOrderOrNowhere) {
  Command command = Words({"sh", "-c", "echo 1; echo 2 >&2; echo 3"});
  command.errors = Errors::kWithOutput;
  EXPECT_EQ(RunCommand(command).out, "1\n2\n3\n");
  command.errors = Errors::kDropped;
  const Outcome dropped = RunCommand(command);
  EXPECT_EQ(dropped.out, "1\n3\n");
  EXPECT_EQ(dropped.err, "");
}

// A signal reaches the program itself, and its end says so.
TEST_F(ChildProcessTest, SignalsReachTheProgram) {
  for (int signal : {SIGTERM, SIGKILL}) {
    SCOPED_TRACE(signal);
    Child child(Words({"sh", "-c", "echo started; exec sleep 60"}));
    ASSERT_TRUE(child.Started());
    EXPECT_EQ(child.ReadLine(), "started");
    child.Signal(signal);
    const Outcome& outcome = child.Wait();
    EXPECT_EQ(outcome.signal, signal);
    EXPECT_EQ(outcome.exitCode, -1);
  }
}

// On a terminal, the terminal is the program's controlling one, of its size.
TEST_F(ChildProcessTest, OnATerminalItIsTheControllingTerminal) {
  const Outcome outcome = RunOnTerminal(Words({"sh", "-c", "stty size; exec 3</dev/tty && echo controlling"}), 100);
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_EQ(outcome.out, "24 100\r\ncontrolling\r\n");
}

}  // namespace
}  // namespace kxtest
