// The facts that users read, held to the tables they come from: every user's
// document names each train attribute and its text width, each limit, and
// each exit status with what gives it; the README's troubleshooting table has
// a row for each status; the openpyxl script converts the attributes as the
// program does. Each check walks the table, so that a row added there fails
// here in every document that does not say it yet.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/ExitStatus.h"
#include "platform/spreadsheet/Package.h"
#include "platform/spreadsheet/Workbook.h"
#include "state/AppState.h"
#include "state/StatusTexts.h"
#include "state/TrainAttributes.h"
#include "traindata/TrainTable.h"

namespace {

struct Attribute {
  const char* name;  // as --column takes it
  const char* key;
  const char* header;
  int longest;  // bytes of text, its width less the NUL
  int column;
};

#define KX_ATTRIBUTE_ROW(field, key, width, setting, attribute, header, comboId, column) \
  {attribute, key, header, (width)-1, column},
constexpr Attribute Attributes[] = {KX_TRAIN_ATTRIBUTES(KX_ATTRIBUTE_ROW)};
#undef KX_ATTRIBUTE_ROW

struct Status {
  const char* id;
  const char* text;
};

#define KX_STATUS_ROW(id, isError, text) {#id, text},
constexpr Status Statuses[] = {KX_STATUSES(KX_STATUS_ROW)};
#undef KX_STATUS_ROW

std::string SourceFile(const std::string& path) {
  const char* source = std::getenv("KESTRIX_SOURCE_DIR");
  if (source == nullptr) return "";
  std::ifstream file(std::string(source) + "/" + path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  std::string read = text.str();
  std::erase(read, '\r');
  return read;
}

enum class Form { Markdown, Roff, Plain };

// A part of a document: from its begin marker to its end marker (nullptr: the end of the text).
struct Part {
  const char* begin;
  const char* end;
};

struct Document {
  const char* name;
  std::string (*read)();
  Form form;
  Part options;         // where --column's attributes are listed
  Part limits;          // the limits
  Part exitStatus;      // the exit statuses
  bool templateLimits;  // whether it gives the spreadsheet application's template limits
};

const Document Documents[] = {
    {"README.md",
     [] { return SourceFile("README.md"); },
     Form::Markdown,
     {"### The batch mode", "\n#"},
     {"## Limits", "\n#"},
     {"### Exit status", "\n#"},
     true},
    {"res/kestrix.1",
     [] { return SourceFile("res/kestrix.1"); },
     Form::Roff,
     {".SH OPTIONS", "\n.SH"},
     {".SH LIMITS", "\n.SH"},
     {".SH EXIT STATUS", "\n.SH"},
     true},
    {"res/windows/README.txt",
     [] { return SourceFile("res/windows/README.txt"); },
     Form::Plain,
     {"The batch mode\n", "\nLimits\n"},
     {"\nLimits\n", nullptr},
     {"Exit status (", "\n\n"},
     true},
    // The template's limits are the spreadsheet application's, which the program never sees.
    {"kestrix --help",
     [] { return std::string(UsageText()); },
     Form::Plain,
     {"usage:", nullptr},
     {"Limits: ", nullptr},
     {"Exit status: ", "\n\n"},
     false},
};

// The document's name, where a case names its parameter.
void PrintTo(const Document& document, std::ostream* out) { *out << document.name; }

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
}

// The words as a reader sees them, on one line: roff's requests and escapes
// and Markdown's code marks dropped, runs of white space one space, and the
// thousands' commas out of numbers ("10,000" is 10000).
std::string Normalised(const std::string& raw, Form form) {
  std::string text;
  std::istringstream lines(raw);
  for (std::string line; std::getline(lines, line);) {
    if (form == Form::Roff && line.rfind('.', 0) == 0) {
      const std::size_t space = line.find(' ');
      const std::string request = line.substr(0, space);
      static const std::vector<std::string> fonts = {".B", ".I", ".BR", ".IR", ".RB", ".RI", ".BI", ".IB"};
      if (std::find(fonts.begin(), fonts.end(), request) == fonts.end() || space == std::string::npos) continue;
      line = line.substr(space + 1);
      std::erase(line, '"');
    }
    text += line + ' ';
  }
  if (form == Form::Roff) {
    for (const char* font : {"\\fB", "\\fI", "\\fR", "\\fP", "\\&"}) ReplaceAll(text, font, "");
    ReplaceAll(text, "\\-", "-");
    ReplaceAll(text, "\\(lq", "\"");
    ReplaceAll(text, "\\(rq", "\"");
    ReplaceAll(text, "\\(rs", "\\");
    ReplaceAll(text, "\\e", "\\");
  }
  if (form == Form::Markdown) std::erase(text, '`');
  std::string words;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = std::isspace(static_cast<unsigned char>(text[i])) ? ' ' : text[i];
    if (c == ' ' && (words.empty() || words.back() == ' ')) continue;
    const bool thousands = c == ',' && !words.empty() && std::isdigit(static_cast<unsigned char>(words.back())) &&
                           i + 3 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]));
    if (!thousands) words += c;
  }
  return words;
}

// The part of the document between its markers, as a reader sees it; empty
// (and a failure) where the begin marker is missing.
std::string PartOf(const Document& document, const Part& part) {
  const std::string raw = document.read();
  const std::size_t begin = raw.find(part.begin);
  if (begin == std::string::npos) {
    ADD_FAILURE() << document.name << ": no part that begins with \"" << part.begin << "\"";
    return "";
  }
  const std::size_t end = part.end == nullptr ? std::string::npos : raw.find(part.end, begin + 1);
  return Normalised(raw.substr(begin, end == std::string::npos ? std::string::npos : end - begin), document.form);
}

bool WordCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Where word stands as a whole word in text at or after from, or npos.
std::size_t FindWord(const std::string& text, const std::string& word, std::size_t from = 0) {
  for (std::size_t at = text.find(word, from); at != std::string::npos; at = text.find(word, at + 1)) {
    const bool starts = at == 0 || !WordCharacter(text[at - 1]);
    const bool ends = at + word.size() == text.size() || !WordCharacter(text[at + word.size()]);
    if (starts && ends) return at;
  }
  return std::string::npos;
}

// The last number in text before at, or -1.
long NumberBefore(const std::string& text, std::size_t at) {
  std::size_t end = at;
  while (end > 0 && !std::isdigit(static_cast<unsigned char>(text[end - 1]))) --end;
  std::size_t begin = end;
  while (begin > 0 && std::isdigit(static_cast<unsigned char>(text[begin - 1]))) --begin;
  return begin == end ? -1 : std::stol(text.substr(begin, end - begin));
}

const char* const CountWords[] = {"zero",  "one",   "two",  "three", "four",   "five",  "six",
                                  "seven", "eight", "nine", "ten",   "eleven", "twelve"};

std::string CountWord(int count) {
  return count < int(std::size(CountWords)) ? CountWords[count] : std::to_string(count);
}

bool IsCountWord(const std::string& word) {
  return std::find(std::begin(CountWords), std::end(CountWords), word) != std::end(CountWords);
}

class UserDocumentsTest : public ::testing::TestWithParam<Document> {
 protected:
  void SetUp() override { ASSERT_NE(std::getenv("KESTRIX_SOURCE_DIR"), nullptr) << "KESTRIX_SOURCE_DIR is not set"; }
};

TEST_P(UserDocumentsTest, NamesEveryAttributeAndTheirCount) {
  const Document& document = GetParam();
  const std::string options = PartOf(document, document.options);
  for (const Attribute& attribute : Attributes)
    EXPECT_NE(FindWord(options, attribute.name), std::string::npos)
        << document.name << ": its options do not name the attribute " << attribute.name;
  // "its nine attributes", "the nine lists": a count in words follows the table.
  const std::string text = Normalised(document.read(), document.form);
  for (const char* counted : {"attributes", "lists"}) {
    for (std::size_t at = FindWord(text, counted); at != std::string::npos; at = FindWord(text, counted, at + 1)) {
      std::size_t begin = at - 1;
      while (begin > 0 && WordCharacter(text[begin - 1])) --begin;
      const std::string word = text.substr(begin, at - 1 - begin);
      // "its nine attributes", not "two attributes in one column".
      const bool whole =
          begin >= 4 && (text.compare(begin - 4, 4, "the ") == 0 || text.compare(begin - 4, 4, "its ") == 0);
      if (!whole || !IsCountWord(word)) continue;
      EXPECT_EQ(word, CountWord(TrainAttributeCount))
          << document.name << ": \"" << word << " " << counted << "\", but the table holds " << TrainAttributeCount;
    }
  }
}

// Each attribute's name comes after the number of bytes its texts hold.
TEST_P(UserDocumentsTest, GivesEveryTextWidth) {
  const Document& document = GetParam();
  const std::string limits = PartOf(document, document.limits);
  for (const Attribute& attribute : Attributes) {
    const std::size_t at = FindWord(limits, attribute.name);
    if (at == std::string::npos) {
      ADD_FAILURE() << document.name << ": its limits do not name " << attribute.name << " among the text widths";
      continue;
    }
    const long given = NumberBefore(limits, at);
    EXPECT_EQ(given, attribute.longest) << document.name << ": its limits give " << attribute.name << " " << given
                                        << " bytes, the table " << attribute.longest;
  }
}

TEST_P(UserDocumentsTest, GivesEveryLimit) {
  const Document& document = GetParam();
  const std::string limits = PartOf(document, document.limits);
  struct Limit {
    std::string what;
    std::string written;
  };
  const auto megabytes = [](std::size_t bytes) { return std::to_string(bytes >> 20) + " MB"; };
  std::vector<Limit> expected = {
      {"the trains converted", std::to_string(TrainTableRows)},
      {"the simulation folder's path", std::to_string(LongestSimulationFolder) + " bytes"},
      {"the size of trains.json", megabytes(LargestTrainsFile)},
      {"the --column options", std::to_string(MostColumnOptions) + " --column options"},
  };
  if (document.templateLimits) {
    expected.push_back({"a template's part", megabytes(platform::spreadsheet::kPartLimit)});
    expected.push_back({"a template in all", megabytes(platform::spreadsheet::kPackageLimit)});
    expected.push_back({"a template's parsed XML", megabytes(platform::spreadsheet::kXmlMemoryLimit)});
  }
  for (const Limit& limit : expected)
    EXPECT_NE(FindWord(limits, limit.written), std::string::npos)
        << document.name << ": its limits do not say \"" << limit.written << "\" (" << limit.what << ")";
}

// Each code in the table's order, and after it, before the next, each cause.
TEST_P(UserDocumentsTest, GivesEveryExitStatus) {
  const Document& document = GetParam();
  const std::string part = PartOf(document, document.exitStatus);
  std::string lower = part;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::vector<std::size_t> starts;
  for (const ExitStatusEntry& entry : ExitStatusTable) {
    const std::size_t at = FindWord(lower, std::to_string(ExitCode(entry.status)), starts.empty() ? 0 : starts.back());
    ASSERT_NE(at, std::string::npos) << document.name << ": no exit status " << ExitCode(entry.status)
                                     << " in its exit statuses: " << part;
    starts.push_back(at);
  }
  starts.push_back(lower.size());
  for (std::size_t i = 0; i < std::size(ExitStatusTable); ++i) {
    const std::string said = lower.substr(starts[i], starts[i + 1] - starts[i]);
    for (const char* cause : ExitStatusTable[i].causes) {
      if (cause == nullptr) continue;
      std::string words = cause;
      for (char& c : words) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      EXPECT_NE(said.find(words), std::string::npos)
          << document.name << ": exit status " << ExitCode(ExitStatusTable[i].status) << " does not say \"" << cause
          << "\"; it says: " << said;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Documents, UserDocumentsTest, ::testing::ValuesIn(Documents), [](const auto& info) {
  std::string name = info.param.name;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
});

// Whether a row's first cell is a status's text: each %d in it a number or a
// capital letter standing for one ("N spreadsheet operations failed"), each
// %s any words ("..."), the format's line end left out.
bool IsRowOf(const char* cell, const char* text) {
  if (*text == '\0' || (*text == '\n' && text[1] == '\0')) return *cell == '\0';
  if (text[0] == '%' && text[1] == 'd') {
    if (std::isupper(static_cast<unsigned char>(*cell))) return IsRowOf(cell + 1, text + 2);
    const char* digits = cell;
    while (std::isdigit(static_cast<unsigned char>(*digits))) ++digits;
    return digits != cell && IsRowOf(digits, text + 2);
  }
  if (text[0] == '%' && text[1] == 's') {
    for (const char* rest = cell + 1; rest <= cell + std::strlen(cell); ++rest)
      if (*cell != '\0' && IsRowOf(rest, text + 2)) return true;
    return false;
  }
  return *cell == *text && IsRowOf(cell + 1, text + 1);
}

TEST(TroubleshootingTableTest, HasARowForEveryStatus) {
  ASSERT_NE(std::getenv("KESTRIX_SOURCE_DIR"), nullptr) << "KESTRIX_SOURCE_DIR is not set";
  const std::string readme = SourceFile("README.md");
  const std::size_t begin = readme.find("## Troubleshooting");
  ASSERT_NE(begin, std::string::npos) << "README.md has no Troubleshooting section";
  // The first cell of each row of the table, without its code marks.
  std::vector<std::string> rows;
  std::istringstream lines(readme.substr(begin, readme.find("\n#", begin + 1) - begin));
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("| `", 0) == 0) rows.push_back(line.substr(3, line.find("` |") - 3));
  ASSERT_FALSE(rows.empty()) << "README.md's troubleshooting table has no rows";
  for (const Status& status : Statuses) {
    bool found = false;
    for (const std::string& cell : rows) found = found || IsRowOf(cell.c_str(), status.text);
    EXPECT_TRUE(found) << "README.md's troubleshooting table has no row for the status " << status.id << ", \""
                       << status.text << "\"";
  }
}

// The script does the conversion's job to time Kestrix against: its columns
// are the table's headers, keys, widths and default columns.
TEST(OpenpyxlScriptTest, ConvertsTheTablesAttributes) {
  ASSERT_NE(std::getenv("KESTRIX_SOURCE_DIR"), nullptr) << "KESTRIX_SOURCE_DIR is not set";
  const std::string script = SourceFile("bench/sheet/openpyxl_convert.py");
  const std::size_t begin = script.find("COLUMNS = [");
  ASSERT_NE(begin, std::string::npos) << "bench/sheet/openpyxl_convert.py has no COLUMNS";
  const std::string columns = script.substr(begin, script.find(']', begin) - begin);
  std::vector<std::string> listed;
  for (std::size_t at = columns.find("(\""); at != std::string::npos; at = columns.find("(\"", at + 1))
    listed.push_back(columns.substr(at, columns.find(')', at) + 1 - at));
  EXPECT_EQ(listed.size(), std::size(Attributes))
      << "bench/sheet/openpyxl_convert.py's COLUMNS holds " << listed.size() << " columns";
  for (const Attribute& attribute : Attributes) {
    const std::string expected = "(\"" + std::string(attribute.header) + "\", \"" + attribute.key + "\", " +
                                 std::to_string(attribute.longest) + ", " + std::to_string(attribute.column) + ")";
    EXPECT_NE(std::find(listed.begin(), listed.end(), expected), listed.end())
        << "bench/sheet/openpyxl_convert.py's COLUMNS has no " << expected << " for " << attribute.name;
  }
}

}  // namespace
