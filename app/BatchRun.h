// The batch mode: the program's normal start-up and dialog generations, driven
// by the scripted user instead of a person at a display.
#pragma once

#include <string>

#include "app/CommandLine.h"
#include "platform/headless/ScriptedUser.h"

// Queues the batch options' actions on the user, in the fixed order: the
// column choices (while the lists are filled), the folder, the conversion, Exit.
void ScriptBatchRun(const CommandLine& line, platform::ScriptedUser& user);

// Watches every generation the user is shown and reports its status message
// once, without the text's line end: a plain one on stdout, an error (red) on
// stderr as "kestrix: TEXT", followed there by a hint where the user is stuck.
// A status the next generation shows again (start-up's, that the conversion
// repeats) is not printed twice.
class StatusReporter {
 public:
  explicit StatusReporter(const CommandLine& line) : line_(line) {}
  void Watch(platform::ScriptedUser& user);
  // Whether the last status shown was an error.
  bool LastStatusWasError() const { return lastWasError_; }
  // Whether the user was shown a dialog at all.
  bool SawDialog() const { return sawDialog_; }

 private:
  void Report(HWND dialog);
  const CommandLine& line_;
  std::string lastText_;
  bool lastWasError_ = false;
  bool sawDialog_ = false;
};

// Runs the program headlessly for these options; the process exit status:
// 1 when the last status shown was an error or start-up showed no dialog,
// 2 when the folder given is none (nothing is run then) or no window can be
// made at all (Windows without a desktop), else 0.
int RunBatch(const CommandLine& line, int argc, char** argv);
