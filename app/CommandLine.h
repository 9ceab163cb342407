// The program's command line: no option for the dialog, the batch options for
// a run driven by the scripted user, or --help / --version.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct ColumnChoice {
  int column;        // index into the column table (0 = TrainName ... 8 = Notes)
  std::string item;  // the list item to pick, "01" to "11"
};

struct CommandLine {
  enum class Mode { Dialog, Batch, Help, Version };
  Mode mode = Mode::Dialog;
  std::vector<ColumnChoice> columns;  // in the order given
  bool chooseFolder = false;
  std::string folder;
  bool convert = false;
  // --quick-check: the conversion checks with QuickCheckWaitAndStock (sheet/QuickCheck.h).
  bool quickCheck = false;
  // --report: after the summary, the red references and shortened texts (sheet/ReferenceReport.h).
  enum class Report { None, Text, Tsv };
  Report report = Report::None;
};

struct CommandLineResult {
  bool ok = false;
  CommandLine line;
  std::string error;  // one line, set when !ok
  std::string hint;   // one line that says how to write it, or empty
};

// Each --column option is one more dialog generation, and each generation
// holds its windows until Exit: beyond this many the line is refused, so that
// a long line cannot take the memory of the machine. Far more than the nine
// attributes need.
inline constexpr std::size_t MostColumnOptions = 1000;

// --column takes the column number with or without its leading zero ("3" or
// "03"); the choice holds the list item, "03". "/?" is --help, as Windows
// programs take it. A folder holding a quotation mark is refused with a hint:
// no folder name holds one, but Windows' rules make one of the backslash that
// ends a quoted folder ("C:\Sims\") and take what follows into it.
CommandLineResult ParseCommandLine(int argc, const char* const* argv);

// One line (without "kestrix: " and line end) for each column that the line's
// choices and the defaults give to more than one attribute, naming the one
// that the column shows (state/SharedColumns.h).
std::vector<std::string> SharedColumnWarnings(const CommandLine& line);

// The usage text printed by --help, several lines each ending in "\n".
const char* UsageText();
