// One train list in the forms a user's trains.json comes in: as the simulator
// writes it, and as editors save it. Every form converts to the same workbook
// as the simulator's file does, each of its parts byte for byte (the archive's
// save times aside). The built kestrix in batch mode;
// the Windows tests run the same cases against the Windows build under Wine
// (tests/sheet/KestrixUnderTest.h), whose run-time reads text mode itself.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/sheet/ConversionFolders.h"
#include "tests/sheet/KestrixUnderTest.h"
#include "tests/support/ChildProcess.h"

namespace kxtest {
namespace {

using ::testing::ElementsAre;

// The trains, each as its pairs: the cross-check finds some references and
// not others, and one name is not ASCII.
using Pairs = std::vector<std::pair<std::string, std::string>>;
const std::vector<Pairs> kTrains = {
    {{"name", "IC12"}, {"entry", "S\xC3\xA4lmere"}, {"timeIn", "06:02:00"}, {"wait", ""}, {"stock", ""}},
    {{"name", "IC14"}, {"entry", "Ostbridge"}, {"timeIn", "06:45:00"}, {"wait", "IC1"}, {"stock", "IC12"}},
    {{"name", "RX7"}, {"entry", "Veloran"}, {"timeIn", "07:10:00"}, {"wait", "RX"}, {"stock", "ic1"}},
};

// One train on one line, as the simulator writes it.
std::string OnOneLine(const Pairs& train) {
  std::string text = "{";
  for (const auto& [key, value] : train) text += (text.size() > 1 ? ", \"" : "\"") + key + "\": \"" + value + "\"";
  return text + "}";
}

// The list as the simulator writes it: lead-in, a train a line, tail; its line end given.
std::string Simulator(const std::string& end) {
  std::string text = "{ \"trains\": [" + end;
  for (std::size_t i = 0; i < kTrains.size(); ++i)
    text += "  " + OnOneLine(kTrains[i]) + (i + 1 < kTrains.size() ? "," : "") + end;
  return text + "]}" + end;
}

std::string Minified() {
  std::string text = "{\"trains\":[";
  for (std::size_t i = 0; i < kTrains.size(); ++i) {
    text += i ? ",{" : "{";
    for (std::size_t p = 0; p < kTrains[i].size(); ++p)
      text += (p ? ",\"" : "\"") + kTrains[i][p].first + "\":\"" + kTrains[i][p].second + "\"";
    text += "}";
  }
  return text + "]}";
}

// As Python's json.dumps(..., indent=indent) lays it out, lines ended by end.
std::string Indented(int indent, const std::string& end) {
  const std::string one(indent, ' '), two(2 * indent, ' '), three(3 * indent, ' ');
  std::string text = "{" + end + one + "\"trains\": [" + end;
  for (std::size_t i = 0; i < kTrains.size(); ++i) {
    text += two + "{" + end;
    for (std::size_t p = 0; p < kTrains[i].size(); ++p)
      text += three + "\"" + kTrains[i][p].first + "\": \"" + kTrains[i][p].second + "\"" +
              (p + 1 < kTrains[i].size() ? "," : "") + end;
    text += two + "}" + (i + 1 < kTrains.size() ? "," : "") + end;
  }
  return text + one + "]" + end + "}";
}

std::string Lines(const std::string& before, const std::string& after) {
  std::string text = before;
  for (std::size_t i = 0; i < kTrains.size(); ++i) text += (i ? ",\n" : "") + OnOneLine(kTrains[i]);
  return text + after;
}

const std::string kBom = "\xEF\xBB\xBF";

// The workbook's parts, one line each: name, compression and digest of its
// bytes, in the archive's order (workbook_parts.py); empty when it is none.
std::string Parts(const std::filesystem::path& workbook) {
  const char* python = std::getenv("KESTRIX_PYTHON");
  const char* source = std::getenv("KESTRIX_SOURCE_DIR");
  Command command;
  command.argv = {python ? python : "/usr/bin/python3",
                  std::string(source ? source : ".") + "/tests/sheet/workbook_parts.py", workbook.string()};
  command.errors = Errors::kDropped;
  const Outcome outcome = RunCommand(command);
  return outcome.exitCode == 0 ? outcome.out : "";
}

struct FormCase {
  const char* name;
  std::function<std::string()> bytes;
};

void PrintTo(const FormCase& c, std::ostream* os) { *os << c.name; }

const FormCase kForms[] = {
    // Read between the lead-in and the tail, as the simulator writes them.
    {"WithCrLf", [] { return Simulator("\r\n"); }},
    {"WithLf", [] { return Simulator("\n"); }},
    {"ALongerTail", [] { return Lines("{ \"Trains\": [", "]\n}\n\n"); }},
    {"CommentsBetweenTrains", [] { return Lines("{ \"trains\": [// the first\n", "/* the last */]}\n"); }},
    // As editors save them, read whole.
    {"AByteOrderMark", [] { return kBom + Simulator("\r\n"); }},
    {"Minified", Minified},
    {"PythonsIndentOfTwo", [] { return Indented(2, "\n"); }},
    {"IndentOfFourWithCrLf", [] { return Indented(4, "\r\n") + "\r\n"; }},
    {"NoSpaceAfterTheBrace", [] { return Lines("{\"trains\": [\n", "\n]}\n"); }},
    {"AnotherKeyFirst", [] { return Lines("{ \"version\": 2, \"trains\": [", "] }\n"); }},
    {"AnArrayAlone", [] { return Lines("[", "]\n"); }},
    {"NoFinalLineEnd",
     [] {
       std::string text = Simulator("\r\n");
       return text.substr(0, text.size() - 2);
     }},
};

// Converts into the folder; what it printed, as the Linux build prints it.
Outcome RunIn(const ConversionFolders& folders) {
  Command command;
  command.argv = KestrixCommand();
  command.argv.insert(command.argv.end(), {"--folder", NativePath(folders.Folder()), "--convert"});
  command.directory = folders.Work();
  command.errors = Errors::kWithOutput;
  Outcome outcome = RunCommand(command);
  outcome.out = AsLinuxPrints(outcome.out);
  return outcome;
}

// Converts with this trains.json in the working directory and in the folder;
// the statuses, without "kestrix: ".
std::vector<std::string> ConvertIn(const ConversionFolders& folders, const std::string& bytes) {
  WriteBytes(folders.Work() / "trains.json", bytes);
  WriteBytes(folders.Folder() / "trains.json", bytes);
  std::filesystem::remove(folders.Workbook());
  std::vector<std::string> statuses;
  std::istringstream lines(RunIn(folders).out);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("Wrote ", 0) != 0) statuses.push_back(line.rfind("kestrix: ", 0) == 0 ? line.substr(9) : line);
  return statuses;
}

class TrainFileFormsTest : public ::testing::Test, public ::testing::WithParamInterface<FormCase> {
 protected:
  ConversionFolders folders;
};

TEST_P(TrainFileFormsTest, GivesTheSimulatorsWorkbook) {
  // The simulator's workbook, made once: it does not depend on the folder.
  static const std::string reference = [] {
    const ConversionFolders simulators;
    EXPECT_THAT(ConvertIn(simulators, Simulator("\r\n")), ElementsAre("Operation Done"));
    return Parts(simulators.Workbook());
  }();
  ASSERT_FALSE(reference.empty());
  EXPECT_THAT(ConvertIn(folders, GetParam().bytes()), ElementsAre("Operation Done"));
  EXPECT_EQ(Parts(folders.Workbook()), reference);
}

INSTANTIATE_TEST_SUITE_P(Forms, TrainFileFormsTest, ::testing::ValuesIn(kForms),
                         [](const ::testing::TestParamInfo<FormCase>& info) { return std::string(info.param.name); });

class TrainFileFailureTest : public ::testing::Test {
 protected:
  ConversionFolders folders;
};

// Read whole, a file's fault is told in the file's own lines.
TEST_F(TrainFileFailureTest, ASyntaxErrorOfAFileReadWholeIsPlacedInTheFile) {
  const std::string broken = kBom + "{ \"trains\": [\n" + OnOneLine(kTrains[0]) + ",\n{\"name\": \"IC14\", ]}\n";
  EXPECT_THAT(
      ConvertIn(folders, broken),
      ElementsAre("trains.json has an error at line 3: 2 trains converted (the working directory's trains.json)"));
}

// No train list either way: refused as before, the folder's workbook kept.
TEST_F(TrainFileFailureTest, NoTrainListEitherWayIsRefused) {
  WriteBytes(folders.Workbook(), "the old workbook");
  WriteBytes(folders.Work() / "trains.json", "{ \"stations\": [\"Veloran\", \"Ostbridge\"] }\n");
  const Outcome outcome = RunIn(folders);
  EXPECT_EQ(outcome.out,
            "kestrix: No trains.json File found\n"
            "kestrix: Invalid trains.json: the file holds no train list\n");
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_EQ(ReadBytes(folders.Workbook()), "the old workbook");
}

}  // namespace
}  // namespace kxtest
