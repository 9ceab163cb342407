// The program's entry: the dialog with a display, the batch mode without one.
#include <cstdio>
#include <string>

#include "app/BatchRun.h"
#include "app/CommandLine.h"
#include "app/ExitStatus.h"
#include "app/ReadVersion.h"
#include "platform/entry/Display.h"
#include "platform/entry/Entry.h"
#include "platform/entry/StandardStreams.h"
#include "platform/spreadsheet/Install.h"
#include "state/AppState.h"

namespace {

// The exit status once the output is out: 1, as GNU tools give it, when
// standard output or standard error could not be written.
int Finished(int status) {
  if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
    std::fprintf(stderr, "kestrix: cannot write standard output\n");
    return ExitCode(ExitStatus::Failed);
  }
  if (std::fflush(stderr) != 0 || std::ferror(stderr) != 0) return ExitCode(ExitStatus::Failed);
  return status;
}

int Run(int argc, char** argv) {
  // The spreadsheet application is part of this system; registering it before
  // anything runs stands in for its installation beside the program.
  InstallSpreadsheetApplication();

  CommandLineResult parsed = ParseCommandLine(argc, argv);
  if (!parsed.ok) {
    std::fprintf(stderr, "kestrix: %s (see kestrix --help)\n", parsed.error.c_str());
    if (!parsed.hint.empty()) std::fprintf(stderr, "kestrix: hint: %s\n", parsed.hint.c_str());
    return ExitCode(ExitStatus::Refused);
  }

  switch (parsed.line.mode) {
    case CommandLine::Mode::Help:
      std::fputs(UsageText(), stdout);
      return ExitCode(ExitStatus::Done);
    case CommandLine::Mode::Version:
      ReadVersion();
      std::printf("kestrix %s\n", AppState.VersionText);
      return ExitCode(ExitStatus::Done);
    case CommandLine::Mode::Batch:
      for (const std::string& warning : SharedColumnWarnings(parsed.line))
        std::fprintf(stderr, "kestrix: warning: %s\n", warning.c_str());
      return RunBatch(parsed.line, argc, argv);
    case CommandLine::Mode::Dialog:
      break;
  }

  std::string why;
  if (!platform::OpenDisplay(&why)) {
    std::fprintf(stderr,
                 "kestrix: %s; without a display use the batch options "
                 "--column ATTR=N, --folder DIR and --convert (see kestrix --help)\n",
                 why.c_str());
    return ExitCode(ExitStatus::Refused);
  }
  return AfxWinMain(argc, argv);
}

}  // namespace

int main(int argc, char** argv) {
  // Options ask for output, which a desktop program may have been started
  // without a place for (platform/entry/StandardStreams.h).
  if (argc > 1) platform::OpenStandardStreams();
  const int status = Finished(Run(argc, argv));
  platform::CloseStandardStreams(status);
  return status;
}
