// The batch mode: the program's normal start-up and dialog generations, driven
// by the scripted user instead of a person at a display.
#pragma once

#include "app/CommandLine.h"
#include "platform/headless/ScriptedUser.h"

// Queues the batch options' actions on the user, in the fixed order: the
// column choices (while the lists are filled), the folder, the conversion, Exit.
void ScriptBatchRun(const CommandLine& line, platform::ScriptedUser& user);

// Watches every generation the user is shown and reports its status message:
// on stdout, one line without the text's line end; errors (red) on stderr too.
class StatusReporter {
 public:
  void Watch(platform::ScriptedUser& user);
  // Whether the last status shown was an error.
  bool LastStatusWasError() const { return lastWasError_; }

 private:
  void Report(HWND dialog);
  bool lastWasError_ = false;
};

// Runs the program headlessly for these options; the process exit status:
// 1 when the last status shown was an error, else 0.
int RunBatch(const CommandLine& line, int argc, char** argv);
