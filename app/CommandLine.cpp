#include "app/CommandLine.h"

#include <strings.h>

#include <optional>

#include "platform/win32/Path.h"
#include "state/ColumnTable.h"

namespace {

int ColumnOfAttribute(const std::string& name) {
  for (int column = 0; column < ColumnCount; ++column)
    if (strcasecmp(name.c_str(), ColumnTable[column].attribute) == 0) return column;
  return -1;
}

// The lists offer "01" to "11".
bool IsListItem(const std::string& item) {
  if (item.size() != 2 || item[0] < '0' || item[0] > '1' || item[1] < '0' || item[1] > '9')
    return false;
  int number = (item[0] - '0') * 10 + (item[1] - '0');
  return number >= 1 && number <= 11;
}

}  // namespace

CommandLineResult ParseCommandLine(int argc, const char* const* argv) {
  CommandLineResult result;
  CommandLine& line = result.line;
  bool help = false;
  bool version = false;
  bool batch = false;

  auto fail = [&result](std::string error) {
    result.ok = false;
    result.error = std::move(error);
    return result;
  };

  for (int i = 1; i < argc; ++i) {
    std::string option = argv[i];
    std::optional<std::string> value;
    if (std::size_t equals = option.find('='); option.rfind("--", 0) == 0 && equals != std::string::npos) {
      value = option.substr(equals + 1);
      option.erase(equals);
    }
    bool takesValue = option == "--column" || option == "--folder";
    if (takesValue && !value) {
      if (i + 1 >= argc) return fail(option + " needs a value");
      value = argv[++i];
    }
    if (!takesValue && value) return fail(option + " takes no value");

    if (option == "--help") {
      help = true;
    } else if (option == "--version") {
      version = true;
    } else if (option == "--convert") {
      batch = true;
      line.convert = true;
    } else if (option == "--folder") {
      if (line.chooseFolder) return fail("--folder given twice");
      if (value->empty()) return fail("--folder needs a folder");
      if (const char* problem = platform::WindowsNameProblem(*value))
        return fail("--folder '" + *value + "' cannot be used: it " + problem);
      batch = true;
      line.chooseFolder = true;
      line.folder = *value;
    } else if (option == "--column") {
      std::size_t equals = value->find('=');
      if (equals == std::string::npos) return fail("--column wants ATTR=NN, not '" + *value + "'");
      std::string attribute = value->substr(0, equals);
      std::string item = value->substr(equals + 1);
      int column = ColumnOfAttribute(attribute);
      if (column < 0) return fail("unknown column attribute '" + attribute + "'");
      if (!IsListItem(item)) return fail("column number '" + item + "' is not 01 to 11");
      batch = true;
      line.columns.push_back({column, item});
    } else {
      return fail("unknown option '" + option + "'");
    }
  }

  if (help)
    line.mode = CommandLine::Mode::Help;
  else if (version)
    line.mode = CommandLine::Mode::Version;
  else if (batch)
    line.mode = CommandLine::Mode::Batch;
  result.ok = true;
  return result;
}

const char* UsageText() {
  return "usage: kestrix                               the dialog (needs a display)\n"
         "       kestrix [--column ATTR=NN]... [--folder DIR] [--convert]\n"
         "       kestrix --help | --version\n"
         "\n"
         "  --column ATTR=NN  pick column NN (01 to 11) for ATTR: TrainName, Type, Wait,\n"
         "                    Enter, EnterTime, Exit, ExitTime, Stock or Notes (any case);\n"
         "                    repeatable\n"
         "  --folder DIR      choose DIR as the simulation folder\n"
         "  --convert         convert trains.json to DIR\\trains.xlsx and check Wait and Stock\n"
         "\n"
         "The column choices come first, then the folder, then the conversion, then Exit.\n"
         "Each status message is printed on standard output, errors on standard error too.\n"
         "Exit status: 0, 1 when the last status was an error, 2 for a bad option.\n";
}
