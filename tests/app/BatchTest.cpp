// The batch mode: options, the order of the actions, what is printed and the
// exit status. Most cases run the built program as a child process.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/BatchRun.h"
#include "app/CommandLine.h"
#include "sheet/QuickCheck.h"
#include "state/AppState.h"
#include "tests/app/ShellHarness.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Files.h"
#include "traindata/TrainsFile.h"

namespace {

// The part of kxtest::Outcome that most cases compare. Run fills it and leaves out
// peakResidentKiB, so the test that bounds memory calls kxtest::RunCommand itself.
struct Outcome {
  // The exit status: in these cases 0 for a run that did its work, 1 for one that failed on the
  // way, 2 for a command line that is refused or a start without options and display.
  int status;
  std::string out;
  std::string err;
};

// The working directory's trains.json; a folder's with the same bytes holds
// the same trains, so that the status names no difference.
const char* const kNoTrains = "{ \"Trains\": [] }\n";

class BatchTest : public WorkingDirectoryTest {
 protected:
  void SetUp() override {
    WorkingDirectoryTest::SetUp();
    kxtest::WriteBytes("trains.json", kNoTrains);
    std::filesystem::create_directories("with");
    kxtest::WriteBytes("with/trains.json", kNoTrains);
    std::filesystem::create_directories("without");
    const char* source = std::getenv("KESTRIX_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    std::filesystem::copy_file(std::string(source) + "/res/Empty.xlsx", "Empty.xlsx");
  }

  // Runs the program in the working directory, without a display.
  Outcome Run(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {KESTRIX_PROGRAM};
    argv.insert(argv.end(), args.begin(), args.end());
    const kxtest::Outcome outcome = kxtest::RunCommand(kxtest::Headless(argv));
    // 127 is the shell's status for a command that cannot be started. The check is an EXPECT
    // because gtest's ASSERT macros cannot be used in a function that returns a value.
    EXPECT_NE(outcome.exitCode, 127) << "cannot start " << KESTRIX_PROGRAM;
    return {outcome.exitCode, outcome.out, outcome.err};
  }
};

// The same column choice given count times, each a dialog generation of its own.
std::vector<std::string> RepeatedColumnOptions(std::size_t count) {
  std::vector<std::string> args;
  // The option and its value are separate arguments, so a count of 3 gives six strings.
  for (std::size_t i = 0; i < count; ++i) args.insert(args.end(), {"--column", "Wait=03"});
  return args;
}

// One command line that has to be refused. The name becomes part of the gtest name, so it may hold
// only letters, digits and underscores and must be unique in its table.
struct BadOptionCase {
  const char* name;
  std::vector<std::string> args;
};

// Names the case in test output.
void PrintTo(const BadOptionCase& c, std::ostream* out) { *out << c.name; }

// BatchTest brings the prepared directory and Run, WithParamInterface brings GetParam.
class BadOptionTest : public BatchTest, public ::testing::WithParamInterface<BadOptionCase> {};

TEST_P(BadOptionTest, OneLineOnStderrAndNothingTouched) {
  kxtest::WriteBytes("Kestrix.log", "kept\r\n");
  Outcome outcome = Run(GetParam().args);
  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(outcome.out, "");
  ASSERT_FALSE(outcome.err.empty());
  EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << outcome.err;
  EXPECT_EQ(kxtest::ReadBytes("Kestrix.log"), "kept\r\n");
}

const BadOptionCase BadOptions[] = {
    {"UnknownOption", {"--folder", "with", "--colour"}},
    {"ColumnBeyondTheList", {"--column", "Wait=12"}},
    {"ColumnZero", {"--column", "Wait=00"}},
    {"ColumnZeroWithoutLeadingZero", {"--column", "Wait=0"}},
    {"ColumnOfThreeDigits", {"--column", "Wait=011"}},
    {"ColumnNotANumber", {"--column", "Wait=+5"}},
    {"ColumnEmpty", {"--column", "Wait="}},
    {"UnknownAttribute", {"--column", "Colour=01"}},
    {"ColumnWithoutNumber", {"--column", "Wait"}},
    {"ColumnWithoutValue", {"--column"}},
    {"FolderWithoutValue", {"--convert", "--folder"}},
    {"FolderTwice", {"--folder", "with", "--folder", "without"}},
    {"ConvertWithValue", {"--convert=yes"}},
    {"PlainArgument", {"with"}},
    {"FolderWithABackslash", {"--folder", "with\\in", "--convert"}},
    {"FolderNotUtf8", {"--folder", "Z\xFCrich", "--convert"}},
    {"FolderEndingInADot", {"--folder", "with.", "--convert"}},
    {"FolderEndingInASpace", {"--folder", "with ", "--convert"}},
    {"FolderInsideOneEndingInADot", {"--folder", "with./in", "--convert"}},
    {"FolderOfADevicePath", {"--folder", "//./with", "--convert"}},
    {"FolderLikeADrive", {"--folder", "x:", "--convert"}},
    {"FolderLikeADrivesFolder", {"--folder", "c:/sim", "--convert"}},
    {"MoreColumnOptionsThanTaken", RepeatedColumnOptions(MostColumnOptions + 1)},
    // The report lists what a conversion wrote: without one it has nothing.
    {"ReportWithoutConvert", {"--report"}},
    {"ReportOfAFolderWithoutConvert", {"--folder", "with", "--report=tsv"}},
};

// The lambda replaces gtest's running numbers with the case names, so that a single case can be
// picked with a filter, for example
// Options/BadOptionTest.OneLineOnStderrAndNothingTouched/ColumnZero.
INSTANTIATE_TEST_SUITE_P(Options, BadOptionTest, ::testing::ValuesIn(BadOptions),
                         [](const auto& info) { return std::string(info.param.name); });

// The line with which a run ends that converted nothing.
constexpr char NothingConverted[] = "kestrix: nothing was converted (add --convert to convert)\n";

// One run of the program with its complete expected result. The name follows the same rules as in
// BadOptionCase.
struct RunCase {
  const char* name;
  std::vector<std::string> args;
  int status;
  // Compared whole, not searched, so an extra line or a changed count fails the case.
  const char* out;
  // Also compared whole. A status appears here as "kestrix: ", its text from state/StatusTexts.h
  // and one newline, so rewording a status there means changing it here too.
  // StatusNoTrainsFileInFolder brings its own newline and is still expected with just one.
  const char* err;
  // Runs after SetUp and before the program starts. The lambdas stand outside the fixture and
  // cannot call its members, hence the free function Write and direct std::filesystem calls.
  std::function<void()> prepare = nullptr;  // the working directory made ready
};

// Names the case in test output.
void PrintTo(const RunCase& c, std::ostream* out) { *out << c.name; }

class RunTest : public BatchTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(RunTest, PrintsTheStatusesAndExits) {
  const RunCase& c = GetParam();
  // Calling an empty std::function would throw, and most cases leave this one empty.
  if (c.prepare) c.prepare();
  Outcome outcome = Run(c.args);
  EXPECT_EQ(outcome.status, c.status);
  EXPECT_EQ(outcome.out, c.out);
  EXPECT_EQ(outcome.err, c.err);
}

const RunCase RunCases[] = {
    {"Version", {"--version"}, 0, "kestrix 2.1.0\n", ""},
    // Options that only choose end saying that nothing was converted.
    {"FolderWithTrainsFile", {"--folder", "with"}, 0, "", NothingConverted},
    {"FolderWithoutTrainsFile",
     {"--folder", "without"},
     1,
     "",
     "kestrix: No trains.json File found\n"
     "kestrix: nothing was converted (add --convert to convert)\n"},
    {"FolderAfterColumns",
     {"--folder=without", "--column", "stock=11", "--column=WAIT=01"},
     1,
     "",
     "kestrix: warning: TrainName and Wait are both in column 01; Wait is written last, so the column "
     "shows Wait\n"
     "kestrix: No trains.json File found\n"
     "kestrix: nothing was converted (add --convert to convert)\n"},
    {"ColumnsOnly", {"--column", "EnterTime=10"}, 0, "", NothingConverted},
    {"ColumnWithoutLeadingZero", {"--column", "EnterTime=5", "--column", "exit=6"}, 0, "", NothingConverted},
    {"ConvertWithoutFolder",
     {"--convert"},
     1,
     "",
     "kestrix: Invalid SCH folder or File\n"
     "kestrix: hint: no simulation folder was chosen: give it with --folder DIR\n"},
    {"ErrorThenDone",
     {"--convert", "--folder=without"},
     0,
     "Operation Done\n"
     "Wrote without/trains.xlsx: 0 trains from ./trains.json; Wait 0 found, 0 not found; "
     "Stock 0 found, 0 not found\n",
     "kestrix: No trains.json File found\n"},
    {"FolderWithTrailingSlash",
     {"--folder", "with/", "--convert"},
     0,
     "Operation Done\n"
     "Wrote with/trains.xlsx: 0 trains from ./trains.json; Wait 0 found, 0 not found; "
     "Stock 0 found, 0 not found\n",
     ""},
    // The browser offers only folders: one that is none is refused, named,
    // before anything runs.
    {"MissingFolderIsNamedAsSuch",
     {"--folder", "missing", "--convert"},
     2,
     "",
     "kestrix: there is no folder missing\n"},
    {"MissingFolderWithATrailingSlash",
     {"--folder", "sub/missing/", "--column", "Wait=3"},
     2,
     "",
     "kestrix: there is no folder sub/missing/\n"},
    // The name is looked up as it stands, not as a pattern that "with" matches.
    {"MissingFolderNamedLikeAPattern", {"--folder", "wit?", "--convert"}, 2, "", "kestrix: there is no folder wit?\n"},
    // What Windows makes of a backslash before the closing quotation mark of
    // "sims\My Route\" --convert: the option went into the folder.
    {"FolderWithAQuotationMark",
     {"--folder", "my sims\" --convert"},
     2,
     "",
     "kestrix: --folder 'my sims\" --convert' cannot be used: it holds a quotation mark, which no folder name holds "
     "(see kestrix --help)\n"
     "kestrix: hint: a backslash right before a closing quotation mark makes the mark part of the folder, and what "
     "follows it too: drop that backslash, as in --folder \"my sims\" --convert\n"},
    {"DriveRootWithAQuotationMark",
     {"--folder", "C:\""},
     2,
     "",
     "kestrix: --folder 'C:\"' cannot be used: it holds a quotation mark, which no folder name holds "
     "(see kestrix --help)\n"
     "kestrix: hint: a backslash right before a closing quotation mark makes the mark part of the folder, and what "
     "follows it too: drop that backslash, as in --folder C:/\n"},
    // Not even root may create a file there.
    {"FolderThatCannotBeWritten",
     {"--folder", "/proc", "--convert"},
     1,
     "",
     "kestrix: No trains.json File found\n"
     "kestrix: Cannot copy Empty.xlsx to trains.xlsx\n"
     "kestrix: hint: the folder /proc cannot be written\n"},
    {"TwoAttributesInOneColumn",
     {"--column", "notes=3", "--column", "TrainName=03"},
     0,
     "",
     "kestrix: warning: TrainName, Wait and Notes are all in column 03; Notes is written last, "
     "so the column shows Notes\n"
     "kestrix: nothing was converted (add --convert to convert)\n"},
    {"SwappedColumnsShareNone", {"--column", "wait=5", "--column", "EnterTime=3"}, 0, "", NothingConverted},
    // The conversion says the shared column too, after the warning of the start.
    {"TwoAttributesInOneColumnConverted",
     {"--column", "Notes=03", "--folder", "with", "--convert"},
     0,
     "Operation Done: Wait and Notes are both in column 03; Notes is written last, so the column shows Notes\n"
     "Wrote with/trains.xlsx: 0 trains from ./trains.json; Wait 0 found, 0 not found; "
     "Stock 0 found, 0 not found\n",
     "kestrix: warning: Wait and Notes are both in column 03; Notes is written last, so the column shows Notes\n"},
    {"ErrorThenDoneReplacingAWorkbook",
     {"--convert", "--folder=without"},
     0,
     "Operation Done\n"
     "Wrote without/trains.xlsx: 0 trains from ./trains.json; Wait 0 found, 0 not found; "
     "Stock 0 found, 0 not found\n",
     "kestrix: No trains.json File found\n",
     [] { std::filesystem::copy_file("Empty.xlsx", "without/trains.xlsx"); }},
    // Wait and Stock are counted each in its own column.
    {"WaitAndStockCountedApart",
     {"--folder", "with", "--convert"},
     0,
     "Operation Done\n"
     "Wrote with/trains.xlsx: 2 trains from ./trains.json; Wait 2 found, 0 not found; "
     "Stock 1 found, 1 not found\n",
     "",
     [] {
       auto train = [](const char* name, const char* wait, const char* stock) {
         return std::string("{\"name\": \"") + name +
                "\", \"entry\": \"V\", \"timeIn\": \"06:00\", \"exit\": \"O\", \"timeOut\": \"06:40\", "
                "\"type\": \"E\", \"wait\": \"" +
                wait + "\", \"stock\": \"" + stock + "\", \"notes\": \"n\"}";
       };
       for (const char* file : {"trains.json", "with/trains.json"})
         kxtest::WriteBytes(file, "{ \"Trains\": [" + train("A", "B", "Z") + ",\n" + train("B", "A", "A") + "]\n}");
     }},
    // Each hint names the real cause.
    {"FileGivenAsTheFolder",
     {"--folder", "trains.json", "--convert"},
     2,
     "",
     "kestrix: trains.json is a file, not a folder\n"},
    {"TemplateThatIsAFolder",
     {"--folder", "with", "--convert"},
     1,
     "",
     "kestrix: Cannot copy Empty.xlsx to trains.xlsx\n"
     "kestrix: hint: Empty.xlsx in the working directory is a folder, not the template\n",
     [] {
       // The file has to go first, since a directory cannot be created where a regular file has
       // that name.
       std::filesystem::remove("Empty.xlsx");
       std::filesystem::create_directories("Empty.xlsx");
     }},
    {"WorkbookThatIsAFolder",
     {"--folder", "with", "--convert"},
     1,
     "",
     "kestrix: Cannot copy Empty.xlsx to trains.xlsx\n"
     "kestrix: hint: with/trains.xlsx is a folder: move it away to convert\n",
     [] { std::filesystem::create_directories("with/trains.xlsx/inside"); }},
    {"ReadOnlyWorkbook",
     {"--folder", "with", "--convert"},
     1,
     "",
     "kestrix: Cannot copy Empty.xlsx to trains.xlsx\n"
     "kestrix: hint: with/trains.xlsx is read-only: make it writable to convert\n",
     [] {
       std::filesystem::copy_file("Empty.xlsx", "with/trains.xlsx");
       // Replaces all permission bits, leaving only reading by the owner.
       std::filesystem::permissions("with/trains.xlsx", std::filesystem::perms::owner_read);
     }},
    {"LinkAtTheLockFilesName",
     {"--folder", "with", "--convert"},
     1,
     "",
     "kestrix: trains.xlsx.lock is a link or a folder, not a lock file\n"
     "kestrix: hint: with/trains.xlsx.lock is not Kestrix's lock file: move it away to convert\n",
     [] { std::filesystem::create_symlink("../trains.json", "with/trains.xlsx.lock"); }},
    {"LeftoverLibreOfficeLock",
     {"--folder", "with", "--convert"},
     1,
     "",
     "kestrix: trains.xlsx is open in another program\n"
     "kestrix: hint: with/.~lock.trains.xlsx# says so: close the program, or remove that file if no program has "
     "it open\n",
     [] {
       std::filesystem::copy_file("Empty.xlsx", "with/trains.xlsx");
       kxtest::WriteBytes("with/.~lock.trains.xlsx#", "x");
     }},
};

// The prefix Options can be used again, because it has to be unique only within one test suite.
INSTANTIATE_TEST_SUITE_P(Options, RunTest, ::testing::ValuesIn(RunCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BatchTest, HelpPrintsTheUsage) {
  Outcome outcome = Run({"--help"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out.rfind("usage: kestrix", 0), 0u) << outcome.out;
  EXPECT_NE(outcome.out.find("--column ATTR=N "), std::string::npos);
  EXPECT_EQ(outcome.err, "");
  for (std::size_t begin = 0, end; (end = outcome.out.find('\n', begin)) != std::string::npos; begin = end + 1)
    EXPECT_LE(end - begin, 80u) << outcome.out.substr(begin, end - begin);
  // As Windows programs take it.
  const Outcome windowsWay = Run({"/?"});
  EXPECT_EQ(windowsWay.status, 0);
  EXPECT_EQ(windowsWay.out, outcome.out);
  EXPECT_EQ(windowsWay.err, "");
}

// Where the inputs come from and where the workbook goes, in this system's paths.
TEST_F(BatchTest, HelpSaysWhereTheFilesAre) {
  std::string help = Run({"--help"}).out;
  // One paragraph, however the lines are broken.
  for (char& c : help)
    if (c == '\n') c = ' ';
  std::string joined;
  for (char c : help)
    if (c != ' ' || joined.empty() || joined.back() != ' ') joined += c;
  for (const char* text :
       {"reads trains.json and the template Empty.xlsx from the working directory", "DIR/trains.xlsx",
        "A working directory without trains.json has DIR's read instead, one without Empty.xlsx "
        "the installed template copied",
        "at most 10000 trains are converted", "A text holds at most 255 bytes in TrainName",
        "The simulation folder's path holds at most 238 bytes, and no name in it ends in a dot or a space",
        "--report[=tsv]", "1 to 11, or 01 to 11", "on standard error as \"kestrix: ...\"",
        "ATTR is TrainName, Type, Wait, Enter, EnterTime, Exit, ExitTime, Stock or Notes "
        "(any letter case), at first in columns 1 to 9 in that order; repeatable"})
    EXPECT_NE(joined.find(text), std::string::npos) << text << "\nin: " << joined;
  EXPECT_EQ(help.find('\\'), std::string::npos) << "paths use /";
}

// As many column options as are taken still convert, in memory that does not
// grow with the line: 1000 generations hold about 20 MB.
TEST_F(BatchTest, TheMostColumnOptionsTakenStillConvertInBoundedMemory) {
  constexpr long kBoundKiB = 250 << 10;
  std::vector<std::string> argv = {KESTRIX_PROGRAM};
  for (const std::string& arg : RepeatedColumnOptions(MostColumnOptions)) argv.push_back(arg);
  argv.insert(argv.end(), {"--folder", "with", "--convert"});
  const kxtest::Outcome outcome = kxtest::RunCommand(kxtest::Headless(argv));
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_EQ(outcome.out.rfind("Operation Done\nWrote with/trains.xlsx: 0 trains", 0), 0u) << outcome.out;
  EXPECT_EQ(outcome.err, "");
  EXPECT_LT(outcome.peakResidentKiB, kBoundKiB);
}

// Without a trains.json (or with one too short for its lead-in and tail) in
// the working directory and in the folder, the folder's workbook stays.
TEST_F(BatchTest, NoTrainsFileInTheWorkingDirectoryLeavesTheWorkbook) {
  kxtest::WriteBytes("with/trains.json", "[");
  for (const char* bytes : {"", "{ \"Trains\": ]"}) {
    SCOPED_TRACE(bytes);
    std::filesystem::remove("trains.json");
    if (bytes[0] != '\0') kxtest::WriteBytes("trains.json", bytes);
    kxtest::WriteBytes("with/trains.xlsx", "the old workbook");
    Outcome outcome = Run({"--folder", "with", "--convert"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "kestrix: No trains.json in the working directory or in the folder\n");
    EXPECT_EQ(kxtest::ReadBytes("with/trains.xlsx"), "the old workbook");
  }
}

// The expected line is StatusNoTemplate. SetUp's copy is the only template the program can find,
// so removing it is all the preparation needed.
TEST_F(BatchTest, WithoutTheTemplateTheStatusSaysSo) {
  std::filesystem::remove("Empty.xlsx");
  Outcome outcome = Run({"--folder", "with", "--convert"});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.out, "");
  // The built program has no installed template beside it.
  EXPECT_EQ(outcome.err, "kestrix: No Empty.xlsx in the working directory, and none installed\n");
}

TEST_F(BatchTest, InvalidTrainsNameTheTrainInTheUsersTerms) {
  kxtest::WriteBytes("trains.json", "{ \"Trains\": [{\"name\": \"IC1\"}, {\"name\": \"IC2\", \"wait\": 7}]}\n");
  Outcome outcome = Run({"--folder", "with", "--convert"});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.out, "");
  // The folder holds another trains.json: the status says which one it means.
  EXPECT_EQ(outcome.err,
            "kestrix: Invalid trains.json: train 2: \"wait\" is not a text (the working directory's trains.json, not "
            "the folder's)\n");
}

TEST_F(BatchTest, NoOptionAndNoDisplayNamesTheBatchOptions) {
  kxtest::WriteBytes("Kestrix.log", "kept\r\n");
  Outcome outcome = Run({});
  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(outcome.out, "");
  for (const char* option : {"--column", "--folder", "--convert"})
    EXPECT_NE(outcome.err.find(option), std::string::npos) << outcome.err;
  EXPECT_EQ(kxtest::ReadBytes("Kestrix.log"), "kept\r\n");
}

// Names reach the file system as they stand: umlauts, other scripts, blanks.
TEST_F(BatchTest, FoldersNamedInEveryScriptAreFoundAndConverted) {
  for (const std::string folder :
       {"Z\xC3\xBCrich", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", "my sims", "\xC5\x81\xC3\xB3\x64\xC5\xBA Kaliska"}) {
    SCOPED_TRACE(folder);
    std::filesystem::create_directories(folder);
    kxtest::WriteBytes(folder + "/trains.json", kNoTrains);
    Outcome outcome = Run({"--folder", folder, "--convert"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, "Operation Done\nWrote " + folder +
                               "/trains.xlsx: 0 trains from ./trains.json; Wait 0 found, 0 not found; "
                               "Stock 0 found, 0 not found\n");
    EXPECT_EQ(outcome.err, "");
    EXPECT_TRUE(std::filesystem::exists(folder + "/trains.xlsx"));
  }
}

// A backslash in a folder's name would be a separator on the Windows side:
// such a folder is refused before anything runs, and nothing is written.
TEST_F(BatchTest, AFolderNameWithABackslashIsRefusedUntouched) {
  std::filesystem::create_directories("back\\slash");
  kxtest::WriteBytes("back\\slash/trains.json", "[]");
  std::filesystem::create_directories("back/slash");
  kxtest::WriteBytes("back/slash/trains.json", "[]");
  Outcome outcome = Run({"--folder", "back\\slash", "--convert"});
  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(outcome.out, "");
  // One line, naming the folder and the reason.
  EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << outcome.err;
  EXPECT_NE(outcome.err.find("'back\\slash'"), std::string::npos) << outcome.err;
  EXPECT_NE(outcome.err.find("holds a backslash, which Windows takes for a folder separator"), std::string::npos)
      << outcome.err;
  EXPECT_FALSE(std::filesystem::exists("back\\slash/trains.xlsx"));
  EXPECT_FALSE(std::filesystem::exists("back/slash/trains.xlsx"));
}

// A folder that is none is refused before the program starts: the run log
// of an earlier run stays, and nothing is made where the folder was named.
TEST_F(BatchTest, AFolderThatIsNoneIsRefusedUntouched) {
  kxtest::WriteBytes("Kestrix.log", "kept\r\n");
  for (const char* folder : {"missing", "missing/", "trains.json"}) {
    SCOPED_TRACE(folder);
    Outcome outcome = Run({"--column", "Wait=3", "--folder", folder, "--convert"});
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << outcome.err;
    EXPECT_EQ(kxtest::ReadBytes("Kestrix.log"), "kept\r\n");
    EXPECT_FALSE(std::filesystem::exists("missing"));
    EXPECT_TRUE(std::filesystem::is_regular_file("trains.json"));
  }
}

// Windows reads "with." and "with " as "with": such a folder is refused before
// anything runs, on both systems, and neither it nor "with" is touched.
TEST_F(BatchTest, AFolderThatWindowsReadsAsAnotherIsRefusedUntouched) {
  kxtest::WriteBytes("with/trains.xlsx", "the previous workbook");
  for (const std::string folder : {"with.", "with ", "with..", "with. "}) {
    SCOPED_TRACE("'" + folder + "'");
    std::filesystem::create_directories(folder);
    kxtest::WriteBytes(folder + "/trains.json", kNoTrains);
    Outcome outcome = Run({"--folder", folder, "--convert"});
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "kestrix: --folder '" + folder +
                               "' cannot be used: it has a name ending in a dot or a space, which Windows drops: "
                               "\"sim.\" names the folder \"sim\" (see kestrix --help)\n");
    EXPECT_FALSE(Exists(folder + "/trains.xlsx"));
    EXPECT_EQ(kxtest::ReadBytes("with/trains.xlsx"), "the previous workbook");
  }
}

struct FolderTrainsCase {
  const char* name;
  const char* folderTrains;  // sim's trains.json; nullptr: none
  bool differs;              // from the working directory's, once both are unwrapped
};

void PrintTo(const FolderTrainsCase& c, std::ostream* out) { *out << c.name; }

class FolderTrainsTest : public BatchTest, public ::testing::WithParamInterface<FolderTrainsCase> {};

// The working directory's trains.json is converted, as designed; where the
// folder's would give other trains, the status and the summary say so.
TEST_P(FolderTrainsTest, TheStatusSaysWhenTheFolderHoldsOtherTrains) {
  const FolderTrainsCase& c = GetParam();
  std::filesystem::create_directories("sim");
  if (c.folderTrains != nullptr) kxtest::WriteBytes("sim/trains.json", c.folderTrains);
  Outcome outcome = Run({"--folder", "sim", "--convert"});
  EXPECT_EQ(outcome.status, 0);
  const std::string counts = "; Wait 0 found, 0 not found; Stock 0 found, 0 not found\n";
  EXPECT_EQ(outcome.out, c.differs ? "Operation Done (the working directory's trains.json, not the folder's)\n"
                                     "Wrote sim/trains.xlsx: 0 trains from ./trains.json (not sim/trains.json)" +
                                         counts
                                   : "Operation Done\nWrote sim/trains.xlsx: 0 trains from ./trains.json" + counts);
  EXPECT_EQ(outcome.err, c.folderTrains == nullptr ? "kestrix: No trains.json File found\n" : "");
  EXPECT_EQ(kxtest::ReadBytes("trains.json"), kNoTrains);
}

const FolderTrainsCase FolderTrainsCases[] = {
    {"SameBytes", kNoTrains, false},
    // The lead-in is never looked at, and CR LF reads as LF.
    {"OtherLeadInAndLineEnds", "{ \"Other\":  [] }\r\n", false},
    {"OtherTrains", "{ \"Trains\": [{\"name\": \"IC1\"}] }\n", true},
    {"OneCharacterMore", "{ \"Trains\": []  }\n", true},
    {"OneCharacterLess", "{ \"Trains\": [] }", true},
    {"TooShortForItsLeadIn", "[]", true},
    {"Empty", "", true},
    {"None", nullptr, false},
};

INSTANTIATE_TEST_SUITE_P(Options, FolderTrainsTest, ::testing::ValuesIn(FolderTrainsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// On Linux a name with a colon is a name, but one that begins with a letter
// and a colon is a drive on the Windows side: "c:sim" would be the folder sim.
// Such a folder is refused before anything runs; "./c:sim" names it.
TEST_F(BatchTest, AFolderNameThatLooksLikeADriveIsRefusedUntouched) {
  for (const char* folder : {"sim", "c:sim", "C:sim"}) {
    std::filesystem::create_directories(folder);
    kxtest::WriteBytes(std::string(folder) + "/trains.json", "[]");
  }
  for (const char* named : {"c:sim", "C:sim"}) {
    SCOPED_TRACE(named);
    Outcome outcome = Run({"--folder", named, "--convert"});
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << outcome.err;
    EXPECT_EQ(outcome.err.rfind("kestrix: --folder '" + std::string(named) +
                                    "' cannot be used: it begins with a letter and a colon, which Windows takes for a "
                                    "drive",
                                0),
              0u)
        << outcome.err;
    for (const char* folder : {"sim", "c:sim", "C:sim"})
      EXPECT_FALSE(std::filesystem::exists(std::string(folder) + "/trains.xlsx")) << folder;
  }
  Outcome outcome = Run({"--folder", "./c:sim", "--convert"});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out.substr(outcome.out.find('\n') + 1, 29), "Wrote ./c:sim/trains.xlsx: 0 ");
  EXPECT_TRUE(std::filesystem::exists("c:sim/trains.xlsx"));
  EXPECT_FALSE(std::filesystem::exists("sim/trains.xlsx"));
}

// A write error on standard output fails the run, as in GNU tools.
TEST_F(BatchTest, AnOutputThatCannotBeWrittenFailsTheRun) {
  // Covers a run that only prints and one that prints after converting.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--version"}, std::vector<std::string>{"--folder", "with", "--convert"}}) {
    // The shell redirects the output to /dev/full, where every write fails for lack of space. The
    // argument after the script becomes $0 and the rest "$@", so names need no quoting. exec puts
    // the program in the shell's place, and the exit status is the program's own.
    std::vector<std::string> argv = {"/bin/sh", "-c", "exec \"$0\" \"$@\" >/dev/full", KESTRIX_PROGRAM};
    argv.insert(argv.end(), args.begin(), args.end());
    const kxtest::Outcome outcome = kxtest::RunCommand(kxtest::Headless(argv));
    EXPECT_EQ(outcome.exitCode, 1) << args[0];
    EXPECT_EQ(outcome.err, "kestrix: cannot write standard output\n") << args[0];
  }
}

// A limit of the address space leaves the dialogs' stack a smaller reservation.
TEST_F(BatchTest, AnAddressSpaceLimitStillConverts) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's shadow memory needs more address space than any such limit";
#else
  // ulimit -v counts in KiB, so these limits are about 977 and 391 MiB. The && keeps the program
  // from running unlimited if the shell cannot set the limit.
  for (const char* kilobytes : {"1000000", "400000"}) {
    const kxtest::Outcome outcome = kxtest::RunCommand(
        kxtest::Headless({"/bin/sh", "-c", std::string("ulimit -v ") + kilobytes + " && exec \"$0\" \"$@\"",
                          KESTRIX_PROGRAM, "--folder", "with", "--convert"}));
    EXPECT_EQ(outcome.exitCode, 0) << kilobytes << ": " << outcome.err;
    EXPECT_EQ(outcome.out.rfind("Operation Done\n", 0), 0u) << kilobytes;
    // The second pass then starts without a workbook, like the first.
    std::filesystem::remove("with/trains.xlsx");
  }
#endif
}

// In this process, so that the state the actions left can be read: the
// columns are picked while the lists are filled, before the folder, whatever
// the order of the options.
using InProcessBatchTest = BatchTest;

TEST_F(InProcessBatchTest, ColumnsComeBeforeTheFolder) {
  const std::string folder = Dir() + "/with";
  const char* argv[] = {"kestrix",  "--folder", folder.c_str(), "--column", "wait=05",
                        "--column", "NOTES=11", "--column",     "Wait=7"};
  CommandLineResult parsed = ParseCommandLine(9, argv);
  ASSERT_TRUE(parsed.ok) << parsed.error;
  ASSERT_EQ(parsed.line.mode, CommandLine::Mode::Batch);
  char name[] = "kestrix";
  char* programArgv[] = {name, nullptr};
  EXPECT_EQ(RunBatch(parsed.line, 1, programArgv), 0);

  EXPECT_STREQ(AppState.ColumnSettings.ColWait, "07");
  EXPECT_STREQ(AppState.ColumnSettings.ColNotes, "11");
  EXPECT_STREQ(AppState.ColumnSettings.ColStock, "08");
  EXPECT_EQ(AppState.SimulationFolder, folder);
  EXPECT_EQ(AppState.FolderChosen, FolderChosenState::TestTheFolder);
}

// --quick-check is taken bare, alone makes a batch run, and chooses the check
// for that run only (tests/sheet compares its workbooks with the design's).
TEST_F(InProcessBatchTest, TheQuickCheckIsChosenForTheRunThatAsks) {
  const char* valued[] = {"kestrix", "--quick-check=yes"};
  CommandLineResult refused = ParseCommandLine(2, valued);
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.error, "--quick-check takes no value");
  const char* alone[] = {"kestrix", "--quick-check"};
  EXPECT_EQ(ParseCommandLine(2, alone).line.mode, CommandLine::Mode::Batch);

  const std::string folder = Dir() + "/with";
  for (bool quick : {true, false}) {
    // Each run's start-up keeps the train text it took: the next starts
    // afresh, but for the choice of the run before.
    if (!quick) {
      kxtest::ResetProcessState();
      QuickCheckChosen = true;
    }
    std::vector<const char*> argv = {"kestrix", "--folder", folder.c_str()};
    if (quick) argv.push_back("--quick-check");
    CommandLineResult parsed = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_EQ(parsed.line.quickCheck, quick);
    char name[] = "kestrix";
    char* programArgv[] = {name, nullptr};
    EXPECT_EQ(RunBatch(parsed.line, 1, programArgv), 0);
    EXPECT_EQ(QuickCheckChosen, quick);
  }
}

TEST_F(InProcessBatchTest, AStartUpWithoutMemoryForTheTrainsFails) {
  AllocateTrainsBuffer = [](std::size_t) -> char* { return nullptr; };
  const char* argv[] = {"kestrix", "--folder", "with", "--convert"};
  CommandLineResult parsed = ParseCommandLine(4, argv);
  ASSERT_TRUE(parsed.ok) << parsed.error;
  char name[] = "kestrix";
  char* programArgv[] = {name, nullptr};
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunBatch(parsed.line, 1, programArgv), 1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "kestrix: Not enough memory to read trains.json\n");
  EXPECT_NE(kxtest::ReadBytes("Kestrix.log").find("ERR"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists("with/trains.xlsx"));
}

// What a mistyped line gets told, in the form the usage text shows.
TEST_F(InProcessBatchTest, BadOptionsAreToldInTheUsagesTerms) {
  const struct {
    std::vector<const char*> args;
    const char* error;
  } cases[] = {
      {{"--column", "TrainNme=1"}, "unknown column attribute 'TrainNme'; did you mean TrainName?"},
      {{"--column", "stok=8"}, "unknown column attribute 'stok'; did you mean Stock?"},
      {{"--column", "Colour=1"}, "unknown column attribute 'Colour'"},
      {{"--column", "Wait"}, "--column wants ATTR=N, not 'Wait'"},
      {{"--report=xml"}, "--report takes text or tsv, not 'xml'"},
      {{"--folder", "sim", "--report"}, "--report needs --convert"},
  };
  for (const auto& c : cases) {
    std::vector<const char*> argv = {"kestrix"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    CommandLineResult parsed = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    EXPECT_FALSE(parsed.ok) << c.error;
    EXPECT_EQ(parsed.error, c.error);
  }
  EXPECT_NE(std::string(UsageText()).find("[--column ATTR=N]..."), std::string::npos);

  const char* shortHelp[] = {"kestrix", "-h"};
  EXPECT_EQ(ParseCommandLine(2, shortHelp).line.mode, CommandLine::Mode::Help);
}

}  // namespace
