// The convert command end to end: the built kestrix in batch mode, in a working
// directory holding trains.json and Empty.xlsx, each workbook it leaves read
// back with openpyxl.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/sheet/ConversionFolders.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Files.h"
#include "tests/support/PlatformState.h"

namespace kxtest {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

struct RunResult {
  int exitCode = -1;
  std::vector<std::string> statuses;  // the statuses kestrix printed, errors without "kestrix: "
  std::vector<std::string> hints;     // the "kestrix: hint: " lines, without that
  std::string summary;                // the line a conversion ends with, if any
};

// Runs kestrix in the working directory with the options.
RunResult RunKestrix(const ConversionFolders& folders, const std::vector<std::string>& options) {
  Command command;
  command.argv = {KESTRIX_PROGRAM};
  command.argv.insert(command.argv.end(), options.begin(), options.end());
  command.directory = folders.Work();
  // Both streams in one pipe: kestrix flushes every line, so they keep their order.
  command.errors = Errors::kWithOutput;
  const Outcome outcome = RunCommand(command);
  RunResult result;
  std::istringstream lines(outcome.out);
  for (std::string text; std::getline(lines, text);) {
    if (text.rfind("kestrix: hint: ", 0) == 0)
      result.hints.push_back(text.substr(15));
    else if (text.rfind("Wrote ", 0) == 0)
      result.summary = text;
    else if (text.rfind("kestrix: warning: ", 0) != 0)
      result.statuses.push_back(text.rfind("kestrix: ", 0) == 0 ? text.substr(9) : text);
  }
  result.exitCode = outcome.exitCode;
  return result;
}

// What the tests' workbook reader prints in that form (tests/support/read_workbook.py),
// failing the test when it cannot read the workbook.
std::string RunReader(const std::string& form, const std::filesystem::path& path) {
  const char* python = std::getenv("KESTRIX_PYTHON");
  const char* source = std::getenv("KESTRIX_SOURCE_DIR");
  Command command;
  command.argv = {python ? python : "/usr/bin/python3",
                  std::string(source ? source : ".") + "/tests/support/read_workbook.py", form, path.string()};
  const Outcome outcome = RunCommand(command);
  EXPECT_EQ(outcome.exitCode, 0) << "openpyxl could not read " << path << "\n" << outcome.err;
  return outcome.out;
}

// The workbook's first sheet, one line per cell with a value or a colour:
// REF|value|bold|RRGGBB|font|size|italic (the reader's cells).
std::map<std::string, std::string> ReadWorkbook(const std::filesystem::path& path) {
  std::map<std::string, std::string> cells;
  std::istringstream lines(RunReader("cells", path));
  for (std::string line; std::getline(lines, line);) cells[line.substr(0, line.find('|'))] = line;
  return cells;
}

const char* const kColumns = "ABCDEFGHI";
const char* const kHeaders[9] = {"Train", "Type", "Wait", "Enter", "Time", "Exit", "Time", "Stock", "Notes"};

std::string Cell(const std::string& ref, const std::string& value, bool bold, const char* colour) {
  return ref + "|" + value + "|" + (bold ? "1" : "0") + "|" + colour + "|Arial|10|0";
}

std::vector<std::string> HeaderRow() {
  std::vector<std::string> lines;
  for (int c = 0; c < 9; ++c) lines.push_back(Cell(std::string(1, kColumns[c]) + "1", kHeaders[c], true, "000000"));
  return lines;
}

// The cells in row order, as the dump lists them.
std::vector<std::string> Lines(const std::map<std::string, std::string>& cells, int row) {
  std::vector<std::string> lines;
  for (int c = 0; c < 9; ++c) {
    auto cell = cells.find(std::string(1, kColumns[c]) + std::to_string(row));
    lines.push_back(cell == cells.end() ? "" : cell->second);
  }
  return lines;
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, '|');) fields.push_back(field);
  return fields;
}

std::vector<std::string> AllCells(const std::map<std::string, std::string>& cells) {
  std::vector<std::string> lines;
  for (const auto& [ref, line] : cells) lines.push_back(line);
  return lines;
}

class ConvertEndToEndTest : public kxtest::PlatformStateTest {
 protected:
  RunResult Convert(std::vector<std::string> options = {}) {
    options.push_back("--folder");
    options.push_back(folders.Folder().string());
    options.push_back("--convert");
    return RunKestrix(folders, options);
  }
  ConversionFolders folders;
};

constexpr const char* kRed = "FF0000";
constexpr const char* kGreen = "00FF00";
constexpr const char* kBlack = "000000";

TEST_F(ConvertEndToEndTest, ThreeTrainsFillRowsTwoToFourAndAreChecked) {
  folders.WriteTrains("[" + Train("IC12", "", "") + ",\n" + Train("IC14", "IC1", "IC12") + ",\n" +
                      Train("RX7", "RX", "ic1") + "]");
  RunResult run = Convert();
  EXPECT_THAT(run.statuses, ElementsAre("Operation Done"));
  EXPECT_EQ(run.exitCode, 0);

  const auto cells = ReadWorkbook(folders.Workbook());
  EXPECT_THAT(Lines(cells, 1), ElementsAreArray(HeaderRow()));
  struct Row {
    const char* name;
    const char* wait;
    const char* waitColour;
    const char* stock;
    const char* stockColour;
  };
  const Row rows[3] = {
      {"IC12", "", kGreen, "", kRed}, {"IC14", "IC1", kGreen, "IC12", kGreen}, {"RX7", "RX", kGreen, "ic1", kRed}};
  for (int i = 0; i < 3; ++i) {
    const std::string r = std::to_string(i + 2);
    const Row& row = rows[i];
    EXPECT_THAT(Lines(cells, i + 2),
                ElementsAre(Cell("A" + r, row.name, false, kBlack), Cell("B" + r, "E", false, kBlack),
                            Cell("C" + r, row.wait, true, row.waitColour), Cell("D" + r, "Veloran", false, kBlack),
                            Cell("E" + r, "06:00", false, kBlack), Cell("F" + r, "Ostbridge", false, kBlack),
                            Cell("G" + r, "06:40", false, kBlack), Cell("H" + r, row.stock, true, row.stockColour),
                            Cell("I" + r, std::string("n ") + row.name, false, kBlack)));
  }
  EXPECT_EQ(cells.size(), 36u) << "row 5 and below stay untouched";
}

TEST_F(ConvertEndToEndTest, NoTrainsLeaveOnlyTheHeaderRow) {
  folders.WriteTrains("[]");
  EXPECT_THAT(Convert().statuses, ElementsAre("Operation Done"));
  EXPECT_THAT(AllCells(ReadWorkbook(folders.Workbook())), ElementsAreArray(HeaderRow()));
}

TEST_F(ConvertEndToEndTest, TwoSettingsNamingOneColumnShowTheTextWrittenLast) {
  folders.WriteTrains("[" + Train("IC1", "IC1", "") + "]");
  // The status says so in the words of the batch mode's warning.
  EXPECT_THAT(Convert({"--column", "Notes=03"}).statuses,
              ElementsAre("Operation Done: Wait and Notes are both in column 03; Notes is written last, so the "
                          "column shows Notes"));
  const auto cells = ReadWorkbook(folders.Workbook());
  EXPECT_EQ(cells.at("C1"), Cell("C1", "Notes", true, kBlack));
  // The Wait pass checks the notes now standing in C: no name begins with "n IC1".
  EXPECT_EQ(cells.at("C2"), Cell("C2", "n IC1", true, kRed));
  EXPECT_EQ(cells.count("I1"), 0u);
  EXPECT_EQ(cells.count("I2"), 0u);
}

struct CheckCase {
  const char* name;
  std::vector<std::vector<std::string>> trains;  // name, wait, stock
  std::vector<std::string> waitColours;
  std::vector<std::string> stockColours;
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class CrossCheckEndToEndTest : public ConvertEndToEndTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(CrossCheckEndToEndTest, MarksWaitAndStockByTheNamesInTheSheet) {
  std::string array = "[";
  for (const auto& t : GetParam().trains) array += (array.size() > 1 ? ",\n" : "") + Train(t[0], t[1], t[2]);
  folders.WriteTrains(array + "]");
  EXPECT_THAT(Convert().statuses, ElementsAre("Operation Done"));
  const auto cells = ReadWorkbook(folders.Workbook());
  // A checked cell is bold and red or green: its colour, else what it is.
  auto mark = [&](const std::string& ref) -> std::string {
    auto cell = cells.find(ref);
    if (cell == cells.end()) return "absent";
    const std::vector<std::string> fields = Fields(cell->second);
    return fields[2] == "1" ? fields[3] : "not bold " + fields[3];
  };
  std::vector<std::string> waits, stocks;
  for (std::size_t i = 0; i < GetParam().trains.size(); ++i) {
    waits.push_back(mark("C" + std::to_string(i + 2)));
    stocks.push_back(mark("H" + std::to_string(i + 2)));
  }
  EXPECT_EQ(waits, GetParam().waitColours);
  EXPECT_EQ(stocks, GetParam().stockColours);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CrossCheckEndToEndTest,
    ::testing::Values(
        CheckCase{"Prefixes",
                  {{"IC12", "IC1", "ic1"}, {"X9", "IC12", "IC12"}, {"RX7", "IC123", "RX"}},
                  {kGreen, kGreen, kRed},
                  {kRed, kGreen, kGreen}},
        CheckCase{"OnlyTheShorterName", {{"IC1", "IC12", "IC1"}}, {kRed}, {kGreen}},
        CheckCase{
            "EmptyWaitGreenEmptyStockRed", {{"IC1", "", ""}, {"IC2", "", "IC2"}}, {kGreen, kGreen}, {kRed, kGreen}},
        CheckCase{"RowTwoNameEmpty", {{"", "", "IC1"}, {"IC1", "IC1", "IC1"}}, {kRed, kRed}, {kRed, kRed}},
        CheckCase{"BelowAnEmptyName",
                  {{"IC1", "RX", "IC1"}, {"", "IC1", "S"}, {"RX5", "", "RX"}},
                  {kRed, kGreen, kGreen},
                  {kGreen, kRed, kRed}}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

// The summary line counts what the cross-check coloured: the example's twelve
// trains, each Wait and Stock cell counted green or red as openpyxl reads it.
TEST_F(ConvertEndToEndTest, TheSummaryCountsTheColoursOfTheExample) {
  const char* source = std::getenv("KESTRIX_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  const std::string example = ReadBytes(std::filesystem::path(source) / "examples/veloran/trains.json");
  WriteBytes(folders.Work() / "trains.json", example);
  WriteBytes(folders.Folder() / "trains.json", example);
  RunResult run = RunKestrix(folders, {"--folder", "sim", "--convert"});
  EXPECT_THAT(run.statuses, ElementsAre("Operation Done"));

  const auto cells = ReadWorkbook(folders.Workbook());
  int counts[2][3] = {};  // [Wait, Stock][green, red, empty]
  for (int row = 2; row <= 13; ++row)
    for (int pass = 0; pass < 2; ++pass) {
      const std::vector<std::string> fields = Fields(cells.at((pass == 0 ? "C" : "H") + std::to_string(row)));
      ASSERT_TRUE(fields[3] == kGreen || fields[3] == kRed) << fields[0];
      ++counts[pass][fields[1].empty() ? 2 : fields[3] == kGreen ? 0 : 1];
    }
  EXPECT_EQ(cells.count("A14"), 0u);
  // The example's README: one broken Stock reference and two empty Stock cells.
  EXPECT_EQ(counts[1][1], 1);
  EXPECT_EQ(counts[1][2], 2);
  auto said = [&counts](const char* name, int pass) {
    return std::string(name) + " " + std::to_string(counts[pass][0]) + " found, " + std::to_string(counts[pass][1]) +
           " not found, " + std::to_string(counts[pass][2]) + " empty";
  };
  EXPECT_EQ(run.summary,
            "Wrote sim/trains.xlsx: 12 trains from ./trains.json; " + said("Wait", 0) + "; " + said("Stock", 1));
}

// --report: every red cell with its row, train, column and text, a broken
// reference with the name nearest to it, and every shortened text.
TEST_F(ConvertEndToEndTest, TheReportNamesEveryRedReferenceAndShortenedText) {
  const std::string longNote(300, 'n');
  folders.WriteTrains("[" + Train("RE4 Saltmere", "", "RE4") + "," + Train("RE5", "re4", "") + "," +
                      Train("S3", "IC123", "RE4") + "," + Train("S31", "S3", "S4") + "," +
                      "{\"name\": \"X1\", \"wait\": \"RE5\", \"stock\": \"RE\", \"notes\": \"" + longNote + "\"}]");
  const std::vector<std::string> text = {
      "Operation Done: 1 text shortened",
      "row 3 RE5: Wait \"re4\" matches no train; nearest \"RE4 Saltmere\" (letter case differs)",
      "row 3 RE5: Stock is empty",
      "row 4 S3: Wait \"IC123\" matches no train; no train name is near it",
      "row 5 S31: Stock \"S4\" matches no train; nearest \"S3\" (first character the same)",
      "row 6 X1: Notes shortened from 300 to 255 bytes"};
  RunResult run = Convert({"--report"});
  EXPECT_EQ(run.statuses, text);
  EXPECT_EQ(run.summary, "Wrote " + folders.Workbook().string() +
                             ": 5 trains from ./trains.json; Wait 2 found, 2 not found, 1 empty; "
                             "Stock 3 found, 1 not found, 1 empty; 1 text shortened");

  const std::vector<std::string> tsv = {"Operation Done: 1 text shortened",
                                        "row\ttrain\tcolumn\tproblem\ttext\tnearest\thow",
                                        "3\tRE5\tWait\tnot found\tre4\tRE4 Saltmere\tletter case differs",
                                        "3\tRE5\tStock\tempty\t\t\t",
                                        "4\tS3\tWait\tnot found\tIC123\t\t",
                                        "5\tS31\tStock\tnot found\tS4\tS3\tfirst character the same",
                                        "6\tX1\tNotes\tshortened\t" + std::string(255, 'n') + "\t\tfrom 300 bytes"};
  EXPECT_EQ(Convert({"--report=tsv"}).statuses, tsv);
}

// On a terminal, the report's texts and the summary's folder steer nothing:
// a window title, a bell, a carriage return, a line erase and a line end of
// the train file's texts are escapes, and no text makes a line of its own.
TEST_F(ConvertEndToEndTest, TheReportAndTheSummaryWriteControlCharactersVisibly) {
  const std::filesystem::path folder = folders.Work() / "sim\x1B[2K";
  std::filesystem::create_directories(folder);
  WriteBytes(folder / "trains.json", "[]");
  folders.WriteTrains("[" + Train("IC9\\u0007", "\\u001b]0;owned\\u0007RE\\nrow 9 IC9: Stock is fine", "IC9") + "," +
                      Train("S3", "IC9", "S\\r\\u009b2J") + "]");
  // The folder's own trains.json differs from the working directory's, which is converted.
  const std::string done = "Operation Done (the working directory's trains.json, not the folder's)";
  const std::vector<std::string> text = {
      done,
      "row 2 IC9\\u0007: Wait \"\\u001B]0;owned\\u0007RE\\nrow 9 IC9: Stock is fine\" matches no train; no train name "
      "is near it",
      "row 3 S3: Stock \"S\\r\\u009B2J\" matches no train; nearest \"S3\" (first character the same)"};
  RunResult run = RunKestrix(folders, {"--folder", "sim\x1B[2K", "--convert", "--report"});
  EXPECT_EQ(run.statuses, text);
  EXPECT_EQ(run.summary,
            "Wrote sim\\u001B[2K/trains.xlsx: 2 trains from ./trains.json (not sim\\u001B[2K/trains.json); Wait 1 "
            "found, 1 not found; Stock 1 found, 1 not found");
  const std::vector<std::string> tsv = {
      done, "row\ttrain\tcolumn\tproblem\ttext\tnearest\thow",
      "2\tIC9\\u0007\tWait\tnot found\t\\u001B]0;owned\\u0007RE\\nrow 9 IC9: Stock is fine\t\t",
      "3\tS3\tStock\tnot found\tS\\r\\u009B2J\tS3\tfirst character the same"};
  EXPECT_EQ(RunKestrix(folders, {"--folder", "sim\x1B[2K", "--convert", "--report=tsv"}).statuses, tsv);
}

// --quick-check: the workbook, the summary and the report of the design's
// check, cell for cell (the differential cases are in QuickCheckTest.cpp).
TEST_F(ConvertEndToEndTest, TheQuickCheckGivesTheDesignsWorkbookSummaryAndReport) {
  folders.WriteTrains("[" + Train("RE4 Saltmere", "", "RE4") + "," + Train("RE5", "re4", "") + "," +
                      Train("S3", "IC123", "RE4") + "," + Train("S31", "S3", "S4") + "," + Train("", "S", "S3") + "," +
                      Train("X1", "X1", "RE5") + "]");
  const RunResult design = Convert({"--report"});
  const std::map<std::string, std::string> designCells = ReadWorkbook(folders.Workbook());
  const RunResult quick = Convert({"--quick-check", "--report"});
  EXPECT_EQ(quick.exitCode, design.exitCode);
  EXPECT_EQ(quick.statuses, design.statuses);
  EXPECT_EQ(quick.summary, design.summary);
  EXPECT_EQ(quick.summary, "Wrote " + folders.Workbook().string() +
                               ": 6 trains from ./trains.json; Wait 2 found, 3 not found, 1 empty; "
                               "Stock 4 found, 1 not found, 1 empty");
  EXPECT_EQ(AllCells(ReadWorkbook(folders.Workbook())), AllCells(designCells));
}

TEST_F(ConvertEndToEndTest, OneTrainIsOneTrainInTheSummary) {
  folders.WriteTrains("[" + Train("IC12", "IC1", "") + "]");
  RunResult run = Convert();
  EXPECT_THAT(run.statuses, ElementsAre("Operation Done"));
  EXPECT_EQ(run.summary,
            "Wrote " + folders.Workbook().string() +
                ": 1 train from ./trains.json; Wait 1 found, 0 not found; Stock 0 found, 0 not found, 1 empty");
}

// A conversion that writes no workbook sums nothing up.
TEST_F(ConvertEndToEndTest, NoSummaryWithoutAWorkbook) {
  folders.WriteTrains("[1]");
  RunResult run = Convert();
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.summary, "");
}

// The status names the most serious fault; the summary names every one.
struct FaultsCase {
  const char* name;
  std::string array;
  const char* status;
  const char* end;  // the summary's end, from its Stock counts
};

void PrintTo(const FaultsCase& c, std::ostream* os) { *os << c.name; }

// The first train, then count named ones.
std::string ManyTrains(const std::string& first, int count) {
  std::string array = "[" + first;
  for (int i = 0; i < count; ++i) array += ",{\"name\": \"T" + std::to_string(i) + "\"}";
  return array + "]";
}

class SummaryFaultsTest : public ConvertEndToEndTest, public ::testing::WithParamInterface<FaultsCase> {};

TEST_P(SummaryFaultsTest, TheSummaryNamesEveryFault) {
  const FaultsCase& c = GetParam();
  folders.WriteTrains(c.array);
  RunResult run = Convert();
  EXPECT_THAT(run.statuses, ElementsAre(c.status));
  EXPECT_THAT(run.summary, ::testing::EndsWith(c.end));
}

const std::string kLongName = "{\"name\": \"" + std::string(300, 'N') + "\"}";

INSTANTIATE_TEST_SUITE_P(
    Faults, SummaryFaultsTest,
    ::testing::Values(
        FaultsCase{"LeftOutAndShortened", ManyTrains(kLongName, 10000),
                   "Operation Done: only the first 10000 trains converted",
                   "; Stock 0 found, 0 not found, 10000 empty; 1 train left out after the first 10000; 1 text "
                   "shortened"},
        FaultsCase{"ASyntaxErrorAndShortened", "[" + kLongName + ",\n{\"name\": ]",
                   "trains.json has an error at line 2: 2 trains converted (the working directory's trains.json)",
                   "; Stock 0 found, 0 not found, 2 empty; an error at line 2 of trains.json; 1 text shortened"},
        FaultsCase{"ShortenedAlone", "[" + kLongName + "]", "Operation Done: 1 text shortened",
                   "; Stock 0 found, 0 not found, 1 empty; 1 text shortened"},
        FaultsCase{"None", "[{\"name\": \"A\"}]", "Operation Done", "; Stock 0 found, 0 not found, 1 empty"}),
    [](const ::testing::TestParamInfo<FaultsCase>& info) { return std::string(info.param.name); });

// The sheet's layout as openpyxl reads it: column widths, frozen panes, the
// filter and the print settings (the reader's facts).
std::vector<std::string> Layout(const std::filesystem::path& path) {
  std::vector<std::string> lines;
  std::istringstream output(RunReader("facts", path));
  for (std::string text; std::getline(output, text);)
    for (const char* kind : {"width ", "frozen ", "filter ", "print "})
      if (text.rfind(kind, 0) == 0) lines.push_back(text);
  return lines;
}

// The template's widths, frozen header row and print settings reach the
// user's workbook, and its filter covers the rows written.
TEST_F(ConvertEndToEndTest, TheTemplatesLayoutSurvivesTheConversion) {
  const char* source = std::getenv("KESTRIX_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  const std::filesystem::path shipped = std::filesystem::path(source) / "res/Empty.xlsx";
  std::filesystem::copy_file(shipped, folders.Work() / "Empty.xlsx", std::filesystem::copy_options::overwrite_existing);
  folders.WriteTrains("[" + Train("IC12", "IC1", "IC12") + ",\n" + Train("IC14", "IC12", "X") + "]");
  EXPECT_THAT(Convert().statuses, ElementsAre("Operation Done"));

  std::vector<std::string> layout = Layout(shipped);
  EXPECT_THAT(layout, ::testing::Contains("frozen Sheet1 A2"));
  EXPECT_THAT(layout, ::testing::Contains("print Sheet1 landscape 1x0 $1:$1"));
  for (char column = 'A'; column <= 'K'; ++column)
    EXPECT_THAT(layout, ::testing::Contains(::testing::StartsWith(std::string("width Sheet1!") + column + " ")));
  auto filter = std::find(layout.begin(), layout.end(), "filter Sheet1 A1:K1");
  ASSERT_NE(filter, layout.end());
  *filter = "filter Sheet1 A1:K3";  // the header and the two trains
  EXPECT_EQ(Layout(folders.Workbook()), layout);
  EXPECT_EQ(ReadWorkbook(folders.Workbook()).at("A3"), Cell("A3", "IC14", false, kBlack));
}

TEST_F(ConvertEndToEndTest, AnExistingWorkbookIsReplaced) {
  folders.WriteTrains("[]");
  WriteBytes(folders.Workbook(), "not a workbook");
  EXPECT_THAT(Convert().statuses, ElementsAre("Operation Done"));
  EXPECT_THAT(AllCells(ReadWorkbook(folders.Workbook())), ElementsAreArray(HeaderRow()));
}

// The files in a folder, by name.
std::vector<std::string> Listing(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(ConvertEndToEndTest, WithoutAChosenFolderNothingIsTouched) {
  folders.WriteTrains("[]");
  RunResult run = RunKestrix(folders, {"--convert"});
  EXPECT_THAT(run.statuses, ElementsAre("Invalid SCH folder or File"));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_THAT(Listing(folders.Work()), ElementsAre("Empty.xlsx", "sim", "trains.json"));
  EXPECT_THAT(Listing(folders.Folder()), ElementsAre("trains.json"));
}

// A folder of exactly length characters inside the working directory, holding trains.json.
std::filesystem::path FolderOfLength(const ConversionFolders& folders, std::size_t length) {
  std::string path = folders.Work().string() + "/";
  path += std::string(length - path.size(), 'f');
  std::filesystem::create_directories(path);
  WriteBytes(std::filesystem::path(path) / "trains.json", "{ \"trains\": []\n}");
  return path;
}

// Every name the conversion makes beside trains.xlsx, the longest
// "trains.xlsx.previous", fits 260 characters: a folder of 238 converts again
// and again, replacing the workbook before and leaving nothing else.
TEST_F(ConvertEndToEndTest, AFolderOf238CharactersIsConvertedAgainAndAgain) {
  folders.WriteTrains("[]");
  const std::filesystem::path folder = FolderOfLength(folders, 238);
  WriteBytes(folder / "trains.xlsx", "the previous workbook");
  for (int run = 1; run <= 3; ++run) {
    SCOPED_TRACE(run);
    RunResult result = RunKestrix(folders, {"--folder", folder.string(), "--convert"});
    EXPECT_THAT(result.statuses, ElementsAre("Operation Done"));
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_THAT(AllCells(ReadWorkbook(folder / "trains.xlsx")), ElementsAreArray(HeaderRow()));
    EXPECT_THAT(Listing(folder), ElementsAre("trains.json", "trains.xlsx"));
  }
}

// One more, and "trains.xlsx.previous" would not fit: refused at once, the
// path named too long, the workbook before kept byte for byte.
TEST_F(ConvertEndToEndTest, AFolderOf239CharactersIsRefusedUntouched) {
  folders.WriteTrains("[]");
  const std::filesystem::path folder = FolderOfLength(folders, 239);
  WriteBytes(folder / "trains.xlsx", "the previous workbook");
  RunResult run = RunKestrix(folders, {"--folder", folder.string(), "--convert"});
  ASSERT_FALSE(run.statuses.empty());
  EXPECT_EQ(run.statuses.back(), "Folder path too long");
  EXPECT_THAT(run.hints, IsEmpty());
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_THAT(Listing(folder), ElementsAre("trains.json", "trains.xlsx"));
  EXPECT_EQ(ReadBytes(folder / "trains.xlsx"), "the previous workbook");
}

TEST_F(ConvertEndToEndTest, WithoutTheTemplateAnExistingWorkbookStaysAsItWas) {
  folders.WriteTrains("[]");
  std::filesystem::remove(folders.Work() / "Empty.xlsx");
  WriteBytes(folders.Workbook(), "the old workbook");
  RunResult run = Convert();
  // The built program has no installed template beside it.
  EXPECT_THAT(run.statuses, ElementsAre("No Empty.xlsx in the working directory, and none installed"));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(ReadBytes(folders.Workbook()), "the old workbook");
}

TEST_F(ConvertEndToEndTest, ATemplateThatIsNoWorkbookCannotBeOpened) {
  folders.WriteTrains("[]");
  WriteBytes(folders.Work() / "Empty.xlsx", "not a workbook");
  WriteBytes(folders.Workbook(), "the old workbook");
  RunResult run = Convert();
  EXPECT_THAT(run.statuses, ElementsAre("Cannot open trains.xlsx"));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(ReadBytes(folders.Workbook()), "the old workbook");
}

// The folder browser offers only folders: a missing one is named as such, and
// nothing is run.
TEST_F(ConvertEndToEndTest, AMissingFolderIsNamedAndNothingRuns) {
  folders.WriteTrains("[]");
  const std::filesystem::path missing = folders.Work() / "missing";
  RunResult run = RunKestrix(folders, {"--folder", missing.string(), "--convert"});
  EXPECT_THAT(run.statuses, ElementsAre("there is no folder " + missing.string()));
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_FALSE(std::filesystem::exists(missing));
}

struct InvalidCase {
  const char* name;
  const char* array;
};

void PrintTo(const InvalidCase& c, std::ostream* os) { *os << c.name; }

class InvalidTrainsTest : public ConvertEndToEndTest, public ::testing::WithParamInterface<InvalidCase> {};

TEST_P(InvalidTrainsTest, AreReportedAndLeaveTheWorkbookAsItWas) {
  folders.WriteTrains(GetParam().array);
  WriteBytes(folders.Workbook(), "the old workbook");
  RunResult run = Convert();
  ASSERT_EQ(run.statuses.size(), 1u);
  EXPECT_EQ(run.statuses[0].rfind("Invalid trains.json: ", 0), 0u) << run.statuses[0];
  EXPECT_GT(run.statuses[0].size(), std::string("Invalid trains.json: ").size());
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(ReadBytes(folders.Workbook()), "the old workbook");
}

INSTANTIATE_TEST_SUITE_P(Texts, InvalidTrainsTest,
                         ::testing::Values(InvalidCase{"NoArray", "{\"name\": \"IC1\"}"}, InvalidCase{"Empty", ""},
                                           InvalidCase{"ElementNotAnObject", "[{\"name\": \"IC1\"}, 5]"},
                                           InvalidCase{"NameNotText", "[{\"name\": 12}]"}),
                         [](const ::testing::TestParamInfo<InvalidCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(ConvertEndToEndTest, ASyntaxErrorKeepsTheTrainsReadBeforeIt) {
  folders.WriteTrains("[" + Train("IC1", "IC2", "") + ",\n{\"name\": \"IC2\", ]");
  RunResult run = Convert();
  // The folder holds a trains.json too: the status says which one it means.
  EXPECT_THAT(run.statuses,
              ElementsAre("trains.json has an error at line 2: 2 trains converted (the working directory's "
                          "trains.json)"));
  EXPECT_EQ(run.exitCode, 1);
  const auto cells = ReadWorkbook(folders.Workbook());
  EXPECT_EQ(cells.at("A3"), Cell("A3", "IC2", false, kBlack));
  EXPECT_EQ(cells.at("C2"), Cell("C2", "IC2", true, kGreen));
  EXPECT_EQ(cells.count("A4"), 0u);
}

TEST_F(ConvertEndToEndTest, TextsTooLongForTheirFieldsAreShortened) {
  const std::string name(300, 'N');
  folders.WriteTrains("[{\"name\": \"" + name + "\", \"type\": \"EE\"}]");
  RunResult run = Convert();
  EXPECT_THAT(run.statuses, ElementsAre("Operation Done: 2 texts shortened"));
  const auto cells = ReadWorkbook(folders.Workbook());
  EXPECT_EQ(cells.at("A2"), Cell("A2", name.substr(0, 255), false, kBlack));
  EXPECT_EQ(cells.at("B2"), Cell("B2", "E", false, kBlack));
}

// Texts through the whole path: their bytes in trains.json, the cell as
// openpyxl reads it (UTF-8 here).
struct TextCase {
  const char* name;
  std::string json;  // the train name as written between its quotes
  std::string cell;
  bool shortened = false;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

std::string Times(const std::string& piece, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += piece;
  return text;
}

const TextCase kTexts[] = {
    {"Ascii", "IC 12 Veloran", "IC 12 Veloran"},
    {"Utf8Latin", "S\xC3\xA4lmere \xC3\x89tang", "Sälmere Étang"},
    {"Polish", "\xC5\x81\xC3\xB3\x64\xC5\xBA Kaliska", "Łódź Kaliska"},
    {"Greek", "\xCE\x98\xCE\xB5\xCF\x83\xCF\x83\xCE\xB1\xCE\xBB\xCE\xBF\xCE\xBD\xCE\xAF\xCE\xBA\xCE\xB7",
     "Θεσσαλονίκη"},
    {"Japanese", "\xE6\x9D\xB1\xE4\xBA\xAC\xE9\xA7\x85", "東京駅"},
    {"Emoji", "\xF0\x9F\x9A\x84 Express", "🚄 Express"},
    {"Windows1252", "S\xE4lmere \x80 \x93q\x94", "Sälmere € “q”"},
    {"BothInOneText", "S\xE4lmere/S\xC3\xA4lmere", "Sälmere/Sälmere"},
    {"UnicodeEscapes", "\\u0141\\u00F3d\\u017A \\uD83D\\uDE84 \\u20AC", "Łódź 🚄 €"},
    // U+10000, U+1F3FF and U+10FFFF: low halves at both ends of their range.
    {"SurrogatePairsAtTheEndsOfTheLowRange", "\\uD800\\uDC00 \\uD83C\\uDFFF \\uDBFF\\uDFFF",
     "\xF0\x90\x80\x80 \xF0\x9F\x8F\xBF \xF4\x8F\xBF\xBF"},
    {"UnknownEscapeKept", "see C:\\Trains\\Veloran", "see C:\\Trains\\Veloran"},
    // The workbook holds control characters as _xHHHH_ escapes, which openpyxl shows as they are.
    {"ControlCharacters",
     "a\x01"
     "b\\u001F",
     "a_x0001_b_x001F_"},
    {"ShortenedInTheMiddleOfACharacter", std::string(254, 'a') + "\xC3\xA9", std::string(254, 'a'), true},
    {"ShortenedAmongJapanese", "a" + Times("\xE6\x97\xA5", 85), "a" + Times("日", 84), true},
    {"Windows1252OfTheFullWidth", std::string(255, '\xE9'), Times("é", 255)},
};

class TextPathTest : public ConvertEndToEndTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(TextPathTest, ReachesTheCellAsWritten) {
  const TextCase& c = GetParam();
  folders.WriteTrains("[{\"name\": \"" + c.json + "\"}]");
  RunResult run = Convert();
  EXPECT_THAT(run.statuses, ElementsAre(c.shortened ? "Operation Done: 1 text shortened" : "Operation Done"));
  EXPECT_EQ(ReadWorkbook(folders.Workbook()).at("A2"), Cell("A2", c.cell, false, kBlack));
}

INSTANTIATE_TEST_SUITE_P(Texts, TextPathTest, ::testing::ValuesIn(kTexts),
                         [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

TEST_F(ConvertEndToEndTest, EveryTextInOneFileReachesItsRow) {
  std::string array = "[";
  int shortened = 0;
  for (const TextCase& c : kTexts) {
    array += (array.size() > 1 ? ",\n" : "") + ("{\"name\": \"" + c.json + "\"}");
    shortened += c.shortened ? 1 : 0;
  }
  folders.WriteTrains(array + "]");
  EXPECT_THAT(Convert().statuses, ElementsAre("Operation Done: " + std::to_string(shortened) + " texts shortened"));
  const auto cells = ReadWorkbook(folders.Workbook());
  int row = 2;
  for (const TextCase& c : kTexts) {
    const std::string ref = "A" + std::to_string(row++);
    EXPECT_EQ(cells.at(ref), Cell(ref, c.cell, false, kBlack)) << c.name;
  }
}

// The cross-check reads cells back into CellText, 255 bytes: a text longer
// there is cut at its last whole character. The stock is 127 "é" and a "ü"
// in Windows-1252, 256 bytes in the sheet's UTF-8; cut, its 127 "é" begin the
// name (127 "é" and an "x", 255 bytes), so the stock is green.
TEST_F(ConvertEndToEndTest, ACellTextBeyondCellTextIsComparedByItsWholeCharacters) {
  const std::string e127(127, '\xE9');
  folders.WriteTrains("[" + Train(e127 + "x", "", e127 + "\xFC") + "]");
  EXPECT_THAT(Convert().statuses, ElementsAre("Operation Done"));
  const auto cells = ReadWorkbook(folders.Workbook());
  EXPECT_EQ(cells.at("A2"), Cell("A2", Times("é", 127) + "x", false, kBlack));
  EXPECT_EQ(cells.at("H2"), Cell("H2", Times("é", 127) + "ü", true, kGreen));
}

TEST_F(ConvertEndToEndTest, TheErrorLineCountsTheLinesOfTheLeadIn) {
  // "{\n\"trains\": " is the 12-byte lead-in; the array begins on line 2.
  const std::string text = "{\n\"trains\": [" + Train("IC1", "", "") + ",\n{\"name\": \"IC2\", ]\n}";
  WriteBytes(folders.Work() / "trains.json", text);
  WriteBytes(folders.Folder() / "trains.json", text);
  EXPECT_THAT(Convert().statuses,
              ElementsAre("trains.json has an error at line 3: 2 trains converted (the working directory's "
                          "trains.json)"));
}

// Folders named in any script, chosen in the batch mode, receive the workbook;
// the train names in several scripts show as written.
class FolderNameTest : public ConvertEndToEndTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FolderNameTest, ReceivesTheWorkbook) {
  const std::filesystem::path folder = folders.Work() / GetParam();
  std::filesystem::create_directories(folder);
  const std::string array = "[" + Train("東京駅", "Łódź", "Θεσσαλονίκη") + ",\n" + Train("Łódź Kaliska", "東京", "🚄") +
                            ",\n" + Train("Θεσσαλονίκη", "", "") + "]";
  folders.WriteTrains(array);
  WriteBytes(folder / "trains.json", "{ \"trains\": " + array + "\n}");
  RunResult run = RunKestrix(folders, {"--folder", folder.string(), "--convert"});
  EXPECT_THAT(run.statuses, ElementsAre("Operation Done"));
  EXPECT_EQ(run.exitCode, 0);
  const auto cells = ReadWorkbook(folder / "trains.xlsx");
  EXPECT_EQ(cells.at("A2"), Cell("A2", "東京駅", false, kBlack));
  EXPECT_EQ(cells.at("C2"), Cell("C2", "Łódź", true, kGreen));
  EXPECT_EQ(cells.at("H2"), Cell("H2", "Θεσσαλονίκη", true, kGreen));
  EXPECT_EQ(cells.at("A3"), Cell("A3", "Łódź Kaliska", false, kBlack));
  EXPECT_EQ(cells.at("C3"), Cell("C3", "東京", true, kGreen));
  EXPECT_EQ(cells.at("H3"), Cell("H3", "🚄", true, kRed));
  EXPECT_EQ(cells.at("I4"), Cell("I4", "n Θεσσαλονίκη", false, kBlack));
  EXPECT_FALSE(std::filesystem::exists(folders.Folder() / "trains.xlsx"));
}

std::string FolderCaseName(const ::testing::TestParamInfo<const char*>& info) {
  static const char* const names[] = {"Umlauts", "Japanese", "Spaces", "Polish"};
  return names[info.index];
}

INSTANTIATE_TEST_SUITE_P(Names, FolderNameTest,
                         ::testing::Values("Z\xC3\xBCrich", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", "my sims",
                                           "\xC5\x81\xC3\xB3\x64\xC5\xBA Kaliska"),
                         FolderCaseName);

// trains.json may be 64 MB: one of exactly that size converts, one byte more
// is refused unread and leaves the folder as it was.
TEST_F(ConvertEndToEndTest, ATrainsJsonOf64MBConvertsAndOneByteMoreIsRefused) {
  WriteBytes(folders.Folder() / "trains.json", "[]");
  const std::string head = "{ \"trains\": [" + Train("IC1", "IC1", "IC1");
  const std::string tail = "]\n}";
  const std::size_t limit = std::size_t{64} << 20;
  std::string text = head + std::string(limit - head.size() - tail.size(), ' ') + tail;
  WriteBytes(folders.Work() / "trains.json", text);
  ASSERT_EQ(std::filesystem::file_size(folders.Work() / "trains.json"), limit);
  RunResult run = Convert();
  EXPECT_THAT(run.statuses, ElementsAre("Operation Done (the working directory's trains.json, not the folder's)"));
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(ReadWorkbook(folders.Workbook()).at("A2"), Cell("A2", "IC1", false, kBlack));

  std::filesystem::remove(folders.Workbook());
  text.insert(head.size(), " ");
  WriteBytes(folders.Work() / "trains.json", text);
  run = Convert();
  // Said at start-up, which the conversion's status repeats, and named: the
  // folder holds one too.
  EXPECT_THAT(run.statuses, ElementsAre("trains.json is larger than 64 MB (the working directory's trains.json)"));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_THAT(Listing(folders.Folder()), ElementsAre("trains.json"));
}

TEST_F(ConvertEndToEndTest, AFolderWithABackslashIsRefusedAndNothingIsWritten) {
  folders.WriteTrains("[]");
  const std::filesystem::path folder = folders.Work() / "back\\slash";
  std::filesystem::create_directories(folder);
  std::filesystem::create_directories(folders.Work() / "back" / "slash");
  WriteBytes(folder / "trains.json", "{ \"trains\": []\n}");
  RunResult run = RunKestrix(folders, {"--folder", folder.string(), "--convert"});
  EXPECT_EQ(run.exitCode, 2);
  // One usage line naming the reason, and no status.
  EXPECT_THAT(run.statuses, ElementsAre(HasSubstr("holds a backslash")));
  EXPECT_THAT(Listing(folder), ElementsAre("trains.json"));
  EXPECT_THAT(Listing(folders.Work() / "back" / "slash"), IsEmpty());
}

TEST_F(ConvertEndToEndTest, OnlyTheFirst10000TrainsAreConverted) {
  std::string array = "[";
  for (int i = 0; i < 10001; ++i) array += (i ? ",\n" : "") + Train("T" + std::to_string(i), "", "");
  folders.WriteTrains(array + "]");
  RunResult run = Convert();
  EXPECT_THAT(run.statuses, ElementsAre("Operation Done: only the first 10000 trains converted"));
  EXPECT_EQ(run.exitCode, 1);
  const auto cells = ReadWorkbook(folders.Workbook());
  EXPECT_EQ(cells.at("A10001"), Cell("A10001", "T9999", false, kBlack));
  EXPECT_EQ(cells.count("A10002"), 0u);
}

}  // namespace
}  // namespace kxtest
