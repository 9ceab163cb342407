// The program's command line: no option for the dialog, the batch options for
// a run driven by the scripted user, or --help / --version.
#pragma once

#include <string>
#include <vector>

struct ColumnChoice {
  int column;        // index into ColumnSettings' order (0 = TrainName ... 8 = Notes)
  std::string item;  // the list item to pick, "01" to "11"
};

struct CommandLine {
  enum class Mode { Dialog, Batch, Help, Version };
  Mode mode = Mode::Dialog;
  std::vector<ColumnChoice> columns;  // in the order given
  bool chooseFolder = false;
  std::string folder;
  bool convert = false;
};

struct CommandLineResult {
  bool ok = false;
  CommandLine line;
  std::string error;  // one line, set when !ok
};

CommandLineResult ParseCommandLine(int argc, const char* const* argv);

// The usage text printed by --help, several lines each ending in "\n".
const char* UsageText();
