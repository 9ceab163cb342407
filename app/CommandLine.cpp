/*
 * Turns the argument vector into a CommandLine and writes the texts that --help prints.
 * ParseCommandLine reads the options from left to right, stops at the first error and settles the
 * mode only after the last option, since help and version outrank the batch options wherever they
 * stand. The column options are checked against ColumnTable, and a name that is not there leads to
 * a spelling suggestion. The help text is put together from the same tables and limits that the
 * program works with, so a change there shows in it without an edit here.
 */
#include "app/CommandLine.h"

#include <strings.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "app/ExitStatus.h"
#include "platform/entry/Display.h"
#include "platform/win32/Path.h"
#include "state/AppState.h"
#include "state/ColumnTable.h"
#include "state/SharedColumns.h"
#include "state/TrainAttributes.h"
#include "traindata/TrainTable.h"

namespace {

// Gives the index into ColumnTable, ignoring letter case, or -1 for a name that is not there; the
// parser turns -1 into the UnknownAttribute error.
int ColumnOfAttribute(const std::string& name) {
  for (int column = 0; column < ColumnCount; ++column)
    if (strcasecmp(name.c_str(), ColumnTable[column].attribute) == 0) return column;
  return -1;
}

// The edits (insert, delete, replace a letter, any letter case) between two names.
std::size_t EditDistance(const std::string& a, const std::string& b) {
  // Two rows of the distance table are enough: at the start of round i, previous[j] is the
  // distance between the first i - 1 letters of a and the first j letters of b. The first row is
  // j, the cost of inserting j letters into an empty name.
  std::vector<std::size_t> previous(b.size() + 1), current(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    current[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const bool same =
          std::tolower(static_cast<unsigned char>(a[i - 1])) == std::tolower(static_cast<unsigned char>(b[j - 1]));
      // The cheapest of dropping a letter of a, inserting a letter of b, and replacing one, which
      // is free when the two are equal apart from case. Two swapped neighbours therefore cost 2.
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (same ? 0 : 1)});
    }
    // The finished row moves to previous, which is why the result is read from there; it also
    // holds when a is empty and the loop never runs. The old row left in current is overwritten in
    // full by the next round.
    std::swap(previous, current);
  }
  return previous[b.size()];
}

// The error for an attribute that is none, with the nearest one when a typo
// (at most a third of its letters, and at least one) away.
std::string UnknownAttribute(const std::string& name) {
  const char* nearest = nullptr;
  std::size_t best = 0;
  for (int column = 0; column < ColumnCount; ++column) {
    const std::size_t distance = EditDistance(name, ColumnTable[column].attribute);
    // The strict comparison keeps the earlier attribute of the table on a tie. The null test takes
    // the first one whatever its distance, so best has a real value from then on.
    if (nearest == nullptr || distance < best) {
      nearest = ColumnTable[column].attribute;
      best = distance;
    }
  }
  std::string error = "unknown column attribute '" + name + "'";
  // The allowance grows with the length of the suggested name: TrainName has 9 letters and allows
  // 3 edits, so "TranNam" (2 edits) gets the suggestion. Notes has 5 and allows 1, so "Nots" does,
  // but "Nt" does not.
  if (best <= std::max<std::size_t>(1, std::strlen(nearest) / 3))
    error += "; did you mean " + std::string(nearest) + "?";
  return error;
}

// The lists offer "01" to "11"; the option takes the number with or without
// its leading zero ("3" or "03"). The list item, or empty when it is none.
std::string ListItem(const std::string& number) {
  // At most two characters, so the value stays below 100 and cannot overflow; "003" is refused
  // although its number would be in range.
  if (number.empty() || number.size() > 2) return "";
  int value = 0;
  for (char c : number) {
    if (c < '0' || c > '9') return "";
    value = value * 10 + (c - '0');
  }
  if (value < 1 || value > 11) return "";
  // Always two digits, to match the text of the list item: 3 gives "03" and 11 gives "11".
  char item[3] = {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10), '\0'};
  return item;
}

// How to write the folder of a value that holds a quotation mark: the text
// before it, quoted, without the backslash that made the mark, in this
// system's separators, and what it took in after it. Typed as
// "C:\Sims\My Route\" --convert, the value is 'C:\Sims\My Route" --convert'.
std::string QuotedFolderHint(const std::string& value) {
  // The caller has already found a mark in the value, so quote is a valid position here and in the
  // substr(quote + 1) below.
  const std::size_t quote = value.find('"');
  std::string folder = value.substr(0, quote);
  while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  // A drive's root keeps its backslash, unquoted: quoted, it would make a mark again.
  const bool root = folder.empty() || folder.back() == ':';
  const std::string written = root ? platform::ShownPath(folder + "\\") : "\"" + platform::ShownPath(folder) + "\"";
  return "a backslash right before a closing quotation mark makes the mark part of the folder, and what follows "
         "it too: drop that backslash, as in --folder " +
         written + value.substr(quote + 1);
}

}  // namespace

// On failure the result still holds whatever the options before the bad one had set, so ok has to
// be checked before line is used.
CommandLineResult ParseCommandLine(int argc, const char* const* argv) {
  CommandLineResult result;
  CommandLine& line = result.line;
  bool help = false;
  bool version = false;
  bool batch = false;

  // Returns a copy of result as it stands at the call, so a hint must be stored before fail is
  // called, as the quotation mark case does.
  auto fail = [&result](std::string error) {
    result.ok = false;
    result.error = std::move(error);
    return result;
  };

  for (int i = 1; i < argc; ++i) {
    std::string option = argv[i];
    std::optional<std::string> value;
    // Splits at the first equals sign only, so --column=Notes=3 becomes --column with the value
    // Notes=3. An option that does not begin with two dashes is left whole.
    if (std::size_t equals = option.find('='); option.rfind("--", 0) == 0 && equals != std::string::npos) {
      value = option.substr(equals + 1);
      option.erase(equals);
    }
    bool takesValue = option == "--column" || option == "--folder";
    if (takesValue && !value) {
      if (i + 1 >= argc) return fail(option + " needs a value");
      // Takes the next argument whatever it looks like, even one that begins with dashes, and
      // moves i past it so that it is not read as an option too.
      value = argv[++i];
    }
    // --report takes its format only after "=", so that it never swallows the next option.
    if (!takesValue && value && option != "--report") return fail(option + " takes no value");

    if (option == "--help" || option == "-h" || option == "/?") {
      help = true;
    } else if (option == "--version") {
      version = true;
    } else if (option == "--report") {
      // The missing value is tested first because dereferencing an empty optional is undefined.
      // When the option is repeated, the last format wins.
      if (!value || *value == "text")
        line.report = CommandLine::Report::Text;
      else if (*value == "tsv")
        line.report = CommandLine::Report::Tsv;
      else
        return fail("--report takes text or tsv, not '" + *value + "'");
      batch = true;
    } else if (option == "--quick-check") {
      batch = true;
      line.quickCheck = true;
    } else if (option == "--convert") {
      batch = true;
      line.convert = true;
    } else if (option == "--folder") {
      // chooseFolder doubles as the mark that the option was seen, so it is set only after every
      // check of the value has passed.
      if (line.chooseFolder) return fail("--folder given twice");
      if (value->empty()) return fail("--folder needs a folder");
      if (value->find('"') != std::string::npos) {
        result.hint = QuotedFolderHint(*value);
        return fail("--folder '" + *value + "' cannot be used: it holds a quotation mark, which no folder name holds");
      }
      // A null result means the name can be used; otherwise the text continues the sentence "it
      // ...".
      if (const char* problem = platform::WindowsNameProblem(*value))
        return fail("--folder '" + *value + "' cannot be used: it " + problem);
      batch = true;
      line.chooseFolder = true;
      line.folder = *value;
    } else if (option == "--column") {
      // Notes=3 splits into Notes and 3 and is stored as column 8 with item "03". A second equals
      // sign would stay in the number part, and ListItem refuses it.
      std::size_t equals = value->find('=');
      if (equals == std::string::npos) return fail("--column wants ATTR=N, not '" + *value + "'");
      std::string attribute = value->substr(0, equals);
      std::string item = value->substr(equals + 1);
      int column = ColumnOfAttribute(attribute);
      if (column < 0) return fail(UnknownAttribute(attribute));
      std::string listItem = ListItem(item);
      if (listItem.empty()) return fail("column number '" + item + "' is not 1 to 11");
      // Checked before the choice is added, so exactly MostColumnOptions are accepted and the next
      // one fails.
      if (line.columns.size() == MostColumnOptions)
        return fail("more than " + std::to_string(MostColumnOptions) + " --column options");
      batch = true;
      line.columns.push_back({column, listItem});
    } else {
      return fail("unknown option '" + option + "'");
    }
  }

  // The report is of the conversion's table: without one there is nothing to list.
  if (!help && !version && line.report != CommandLine::Report::None && !line.convert)
    return fail("--report needs --convert");

  // Help wins over version and version over batch, whatever the order on the line. With none of
  // them the mode keeps its default, Dialog.
  if (help)
    line.mode = CommandLine::Mode::Help;
  else if (version)
    line.mode = CommandLine::Mode::Version;
  else if (batch)
    line.mode = CommandLine::Mode::Batch;
  result.ok = true;
  return result;
}

// Starts from the default column of every attribute and lays the choices over it in the order
// given, so a later choice for the same attribute replaces an earlier one, as it would in the
// dialog's list.
std::vector<std::string> SharedColumnWarnings(const CommandLine& line) {
  std::array<std::string, ColumnCount> items;
  for (int column = 0; column < ColumnCount; ++column) items[column] = ColumnTable[column].defaultSetting;
  for (const ColumnChoice& choice : line.columns) items[choice.column] = choice.item;
  return SharedColumnWarnings(items);
}

namespace {

// The words after the start text, wrapped at 80 characters, each further line
// indented as far as the start text reaches.
std::string Wrapped(std::string text, const std::string& words) {
  // Lengths are counted in bytes from lineStart, the offset where the current line begins, so the
  // start text must not hold a line break itself.
  constexpr std::size_t kWidth = 80;
  const std::string indent(text.size(), ' ');
  std::size_t lineStart = 0;
  for (std::size_t begin = 0; begin < words.size();) {
    std::size_t end = std::min(words.find(' ', begin), words.size());
    // True while the line holds nothing but the start text or the indent, which are equally long.
    // Such a word is placed without a blank and without a wrap, so one too long for the width
    // stands whole on its line.
    const bool first = text.size() - lineStart == indent.size();
    // The 1 is the blank before the word: on a line of 75 characters a word of 4 still fits (75 +
    // 1 + 4 = 80), one of 5 starts a new line.
    if (!first && text.size() - lineStart + 1 + (end - begin) > kWidth) {
      text += "\n";
      lineStart = text.size();
      text += indent;
    } else if (!first) {
      text += ' ';
    }
    text.append(words, begin, end - begin);
    // Steps over the blank; after the last word, end is words.size(), so begin passes it and the
    // loop stops.
    begin = end + 1;
  }
  return text + "\n";
}

// "A", "A and B", "A, B and C".
std::string Listed(const std::vector<std::string>& names, const char* last) {
  std::string text;
  // The first name is tested before the last, so a single name gets no joining word; an empty list
  // gives an empty text.
  for (std::size_t i = 0; i < names.size(); ++i)
    text += (i == 0 ? "" : i + 1 == names.size() ? std::string(" ") + last + " " : ", ") + names[i];
  return text;
}

// The --column option's description under its name, the attributes in the
// column table's order.
std::string ColumnOptionText() {
  std::vector<std::string> attributes;
  for (const ColumnSpec& column : ColumnTable) attributes.push_back(column.attribute);
  return Wrapped("  --column ATTR=N   ", "put ATTR in column N (1 to 11, or 01 to 11); ATTR is " +
                                             Listed(attributes, "or") +
                                             " (any letter case), at first in columns 1 to " +
                                             std::to_string(ColumnCount) + " in that order; repeatable");
}

// The limits of the train table: its rows, and the longest text of each field
// (its width less the NUL), the attributes of one width together; then the
// simulation folder's.
std::string LimitsText() {
  // A vector and not a map, so that the groups keep the order in which their widths first appear
  // in the attribute list.
  std::vector<std::pair<int, std::vector<std::string>>> longest;
  auto add = [&longest](int chars, const char* attribute) {
    auto same = std::find_if(longest.begin(), longest.end(), [chars](const auto& l) { return l.first == chars; });
    // The iterator is taken from insert because growing the vector can invalidate the old one.
    if (same == longest.end()) same = longest.insert(longest.end(), {chars, {}});
    same->second.push_back(attribute);
  };
// KX_TRAIN_ATTRIBUTES expands this once per attribute, so the limits are read from the field
// widths themselves. One is taken off for the closing NUL: a width of 32 is shown as 31 bytes.
#define KX_FIELD_LIMIT(field, key, width, setting, attribute, ...) add((width)-1, attribute);
  KX_TRAIN_ATTRIBUTES(KX_FIELD_LIMIT)
#undef KX_FIELD_LIMIT
  std::string words = "at most " + std::to_string(TrainTableRows) +
                      " trains are converted, those after them are left out. A text holds at most";
  for (std::size_t i = 0; i < longest.size(); ++i)
    words += std::string(i == 0                    ? " "
                         : i + 1 == longest.size() ? " and "
                                                   : ", ") +
             std::to_string(longest[i].first) + (longest[i].first == 1 ? " byte in " : " bytes in ") +
             Listed(longest[i].second, "and");
  return Wrapped("Limits: ", words + "; a longer one is cut to fit and counted as shortened. The simulation " +
                                 "folder's path holds at most " + std::to_string(LongestSimulationFolder) +
                                 " bytes, and no name in it ends in a dot or a space (Windows reads sim. as "
                                 "sim). A trains.json larger than " +
                                 std::to_string(LargestTrainsFile >> 20) + " MB is refused unread. At most " +
                                 std::to_string(MostColumnOptions) + " --column options are taken.");
}

// The exit statuses of the table, each with what gives it.
std::string ExitStatusText() {
  std::string words;
  for (const ExitStatusEntry& entry : ExitStatusTable) {
    std::vector<std::string> causes;
    // The causes array has a fixed size and null in its unused places, which must be skipped
    // before a string is made of them. The row for Done has a single cause and reads "0 when the
    // last status was no error".
    for (const char* cause : entry.causes)
      if (cause != nullptr) causes.push_back(cause);
    words += std::string(words.empty() ? "" : "; ") + std::to_string(ExitCode(entry.status)) + " when " +
             Listed(causes, "or");
  }
  return Wrapped("Exit status: ", words + ".");
}

}  // namespace

const char* UsageText() {
  // The workbook's path as this system writes paths; what the dialog needs
  // that the batch mode does not, where it needs something.
  static const std::string workbook = platform::ShownPath("DIR\\trains.xlsx");
  static const std::string needs =
      platform::kDialogNeeds != nullptr ? std::string(" (needs ") + platform::kDialogNeeds + ")" : "";
  // Static, so it is built once, on the first call, and the pointer returned below stays valid
  // after the function ends. The caller must not free it.
  static const std::string text = "usage: kestrix                               the dialog" + needs +
                                  "\n"
                                  "       kestrix [--column ATTR=N]... [--folder DIR] [--convert] [--quick-check]\n"
                                  "               [--report[=tsv]]\n"
                                  "       kestrix -h | --help | /? | --version\n"
                                  "\n"
                                  "Kestrix reads trains.json and the template Empty.xlsx from the working\n"
                                  "directory, copies the template to " +
                                  workbook +
                                  ", fills it with a header row\n"
                                  "and one row per train, and marks every Wait and Stock cell green (a train's\n"
                                  "name begins with it) or red. A working directory without trains.json has\n"
                                  "DIR's read instead, one without Empty.xlsx the installed template copied.\n"
                                  "\n" +
                                  ColumnOptionText() +
                                  "  --folder DIR      choose DIR as the simulation folder\n"
                                  "  --convert         write " +
                                  workbook +
                                  " from trains.json, then check the\n"
                                  "                    Wait and Stock cells\n"
                                  "  --quick-check     check them with each column read once and each reference\n"
                                  "                    found by a binary search: the same colours, far fewer\n"
                                  "                    calls (the default is the design's check, which reads\n"
                                  "                    the names again for every cell)\n"
                                  "  --report[=tsv]    with --convert: after the summary, one line per red Wait or\n"
                                  "                    Stock cell (with the nearest train name) and per shortened\n"
                                  "                    text; =tsv gives tab-separated fields under a header line\n"
                                  "  -h, --help, /?    print this text\n"
                                  "  --version         print the program's version\n"
                                  "\n"
                                  "The column choices come first, then the folder, then the conversion, then Exit.\n"
                                  "Each status is printed once: on standard output, or on standard error as\n"
                                  "\"kestrix: ...\" when it is an error; a conversion ends with a summary line,\n"
                                  "which names every fault; a run without --convert says that nothing was\n"
                                  "converted.\n" +
                                  ExitStatusText() + "\n" + LimitsText();
  return text.c_str();
}
