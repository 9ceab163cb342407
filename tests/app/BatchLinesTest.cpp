// The batch mode's own lines, from the records a conversion leaves: the hints
// after an error status and the summary of a conversion.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "app/BatchHints.h"
#include "app/CommandLine.h"
#include "app/ConversionSummary.h"
#include "sheet/ConversionReport.h"
#include "sheet/CrossCheck.h"
#include "state/AppState.h"
#include "tests/app/ShellHarness.h"
#include "tests/support/Files.h"

namespace {

// Checks the exact text that HintsFor, FolderProblem and ConversionSummary return, calling them in
// this process instead of running the program. What they say follows from three sources: a
// CommandLine, the global records (AppState, ConversionReport, CrossCheckCounts) and what lies in
// the working directory. Each test therefore arranges these first and then compares strings. The
// hint cases are rows of a table that one parameterized test runs, while the summary tests start
// from a filled-in conversion and change single fields. A derived SetUp calls its base first, so
// that its own values are set last.
class BatchLinesTest : public WorkingDirectoryTest {
 protected:
  void SetUp() override {
    WorkingDirectoryTest::SetUp();
    // Only the name is set here; whether sim is missing, a file or a folder is left to each test.
    std::snprintf(AppState.SimulationFolder, sizeof AppState.SimulationFolder, "%s", "sim");
  }
  CommandLine line;
};

// One row of the hint table: prepare runs first, then HintsFor must return exactly hints, where ""
// means that no hint is expected.
struct HintCase {
  const char* name;
  void (*prepare)();  // what the folder holds; the working directory is empty
  StatusId status;
  bool chooseFolder;
  const char* hints;
};

void MakeSim() { std::filesystem::create_directory("sim"); }
// The unnamed stream creates an empty file and closes it at the end of the statement. The braces
// matter: with parentheses the statement would declare a variable called path.
void Touch(const char* path) { std::ofstream{path}; }

// Six rows share CannotCopyTemplate and differ only in what the folder holds, so the hint has to
// come from the file system. TemplateIsAFolder makes no sim either, yet expects the template's
// hint alone: that cause goes before the missing folder.
const HintCase kHintCases[] = {
    {"NoFolderChosen", [] {}, StatusId::NoFolder, false,
     "kestrix: hint: no simulation folder was chosen: give it with --folder DIR\n"},
    {"NoFolderAfterOne", [] {}, StatusId::NoFolder, true, ""},
    {"CopyIntoNoFolder", [] {}, StatusId::CannotCopyTemplate, true, "kestrix: hint: there is no folder sim\n"},
    {"CopyIntoAFile", [] { Touch("sim"); }, StatusId::CannotCopyTemplate, true,
     "kestrix: hint: sim is a file, not a folder\n"},
    {"TemplateIsAFolder", [] { std::filesystem::create_directory("Empty.xlsx"); }, StatusId::CannotCopyTemplate, true,
     "kestrix: hint: Empty.xlsx in the working directory is a folder, not the template\n"},
    {"WorkbookIsAFolder", [] { std::filesystem::create_directories("sim/trains.xlsx"); }, StatusId::CannotCopyTemplate,
     true, "kestrix: hint: sim/trains.xlsx is a folder: move it away to convert\n"},
    {"WorkbookIsReadOnly",
     [] {
       MakeSim();
       Touch("sim/trains.xlsx");
       chmod("sim/trains.xlsx", 0444);
     },
     StatusId::CannotCopyTemplate, true, "kestrix: hint: sim/trains.xlsx is read-only: make it writable to convert\n"},
    {"OtherwiseTheFolder", MakeSim, StatusId::CannotCopyTemplate, true,
     "kestrix: hint: the folder sim cannot be written\n"},
    {"TooManyOpenFiles", MakeSim, StatusId::TooManyOpenFiles, true,
     "kestrix: hint: raise the limit of open files (ulimit -n) and convert again\n"},
    {"OpenWithALockFile",
     [] {
       MakeSim();
       Touch("sim/.~lock.trains.xlsx#");
     },
     StatusId::OpenInAnotherProgram, true,
     "kestrix: hint: sim/.~lock.trains.xlsx# says so: close the program, or remove that file if no program has it "
     "open\n"},
    {"OpenWithoutALockFile", MakeSim, StatusId::OpenInAnotherProgram, true, ""},
    {"LinkInFolder",
     [] {
       MakeSim();
       // A link can be made to a target that does not exist, so the hint must come from the link
       // itself and not from what it points to.
       std::filesystem::create_symlink("/nowhere", "sim/.trains.xlsx.copy");
     },
     StatusId::LinkInFolder, true,
     "kestrix: hint: sim/.trains.xlsx.copy is a link to another file: remove the link to convert\n"},
    {"NotALockFile", MakeSim, StatusId::LockNotALockFile, true,
     "kestrix: hint: sim/trains.xlsx.lock is not Kestrix's lock file: move it away to convert\n"},
    // A status with a number in it is known by what it is, not by its words.
    {"NoAnswer", MakeSim, StatusId::NoAnswerFormat, true, ""},
    {"Done", MakeSim, StatusId::Done, true, ""},
};

class HintsTest : public BatchLinesTest, public ::testing::WithParamInterface<HintCase> {};

TEST_P(HintsTest, SayWhatToDo) {
  const HintCase& c = GetParam();
  c.prepare();
  // The folder is named in every row, so in NoFolderChosen it is chooseFolder alone that brings
  // the hint about --folder.
  line.chooseFolder = c.chooseFolder;
  line.folder = "sim";
  EXPECT_EQ(HintsFor(c.status, line), c.hints);
}

// The row's name becomes the end of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Statuses, HintsTest, ::testing::ValuesIn(kHintCases),
                         [](const ::testing::TestParamInfo<HintCase>& info) { return std::string(info.param.name); });

// Where the previous workbook waits follows the cause's own hints.
TEST_F(BatchLinesTest, APreviousWorkbookKeptAsideIsSaidAfterTheCause) {
  MakeSim();
  ConversionReport.PreviousKeptAside = 1;
  line.chooseFolder = true;
  EXPECT_EQ(HintsFor(StatusId::TooManyOpenFiles, line),
            "kestrix: hint: raise the limit of open files (ulimit -n) and convert again\n"
            "kestrix: hint: the next conversion into sim puts it back as trains.xlsx, once the folder lets it\n");
  // CannotSave brings no hint of its own here, which leaves the line about the previous workbook
  // standing alone.
  EXPECT_EQ(HintsFor(StatusId::CannotSave, line),
            "kestrix: hint: the next conversion into sim puts it back as trains.xlsx, once the folder lets it\n");
}

TEST_F(BatchLinesTest, AFolderOptionMustNameAFolder) {
  line.chooseFolder = true;
  line.folder = "sim";
  EXPECT_EQ(FolderProblem(line), "there is no folder sim");
  kxtest::WriteBytes("sim", "");
  EXPECT_EQ(FolderProblem(line), "sim is a file, not a folder");
  // The file has to go first, as a folder cannot be made under a name that a file holds.
  std::filesystem::remove("sim");
  MakeSim();
  EXPECT_EQ(FolderProblem(line), "");
  // Without a chosen folder, an empty name is no problem.
  line.chooseFolder = false;
  line.folder.clear();
  EXPECT_EQ(FolderProblem(line), "");
}

// A conversion that wrote its workbook: the counts, the files and every fault.
class SummaryTest : public BatchLinesTest {
 protected:
  void SetUp() override {
    BatchLinesTest::SetUp();
    ConversionReport.Written = 1;
    ConversionReport.Trains = 12;
    // The path is stored with a backslash before the file name, and the summary is expected to
    // show it as sim/trains.xlsx.
    std::snprintf(ConversionReport.Path, sizeof ConversionReport.Path, "%s", "sim\\trains.xlsx");
    std::snprintf(AppState.TrainsFileName, sizeof AppState.TrainsFileName, "%s", "trains.json");
    // The numbers are found, not found and empty, in that order. Stock's 0 empty ones are left out
    // of the text, while Wait's 2 are named.
    CrossCheckCounts.Wait = {7, 3, 2, {}};
    CrossCheckCounts.Stock = {9, 1, 0, {}};
  }
};

TEST_F(SummaryTest, CountsTheTrainsAndTheReferences) {
  EXPECT_EQ(ConversionSummary(line),
            "Wrote sim/trains.xlsx: 12 trains from ./trains.json; Wait 7 found, 3 not found, 2 empty; Stock 9 found, "
            "1 not found");
  ConversionReport.Trains = 1;
  // The first 50 characters end at the semicolon, enough to see "1 train" in the singular.
  EXPECT_EQ(ConversionSummary(line).substr(0, 50), "Wrote sim/trains.xlsx: 1 train from ./trains.json;");
  ConversionReport.Written = 0;
  EXPECT_EQ(ConversionSummary(line), "");
}

TEST_F(SummaryTest, NamesTheFilesThatStoodInAndTheFolderAsTheUserWroteIt) {
  // The state holds the absolute path while the command line says sim; the summary must use the
  // latter for the workbook and for the folder's trains.json.
  std::snprintf(AppState.SimulationFolder, sizeof AppState.SimulationFolder, "%s", "/abs/sim");
  std::snprintf(ConversionReport.Path, sizeof ConversionReport.Path, "%s", "/abs/sim\\trains.xlsx");
  std::snprintf(ConversionReport.Template, sizeof ConversionReport.Template, "%s", "/usr/share/kestrix/Empty.xlsx");
  ConversionReport.FolderTrainsDiffer = 1;
  line.chooseFolder = true;
  line.folder = "sim";
  EXPECT_EQ(ConversionSummary(line),
            "Wrote sim/trains.xlsx (a copy of /usr/share/kestrix/Empty.xlsx): 12 trains from ./trains.json (not "
            "sim/trains.json); Wait 7 found, 3 not found, 2 empty; Stock 9 found, 1 not found");
}

TEST_F(SummaryTest, NamesEveryFaultOfTheRun) {
  ConversionReport.FailedOperations = 1;
  ConversionReport.ErrorLine = 14;
  ConversionReport.TrainsLeftOut = 250;
  ConversionReport.Trains = 10000;
  // Only the number of entries counts here: three default ones give "3 texts shortened".
  ConversionReport.Shortened.resize(3);
  const std::string summary = ConversionSummary(line);
  // Cutting at "; Stock" leaves the counts and the faults, whose order is checked too. If that
  // text were missing, substr would throw and the test would fail.
  EXPECT_EQ(summary.substr(summary.find("; Stock")),
            "; Stock 9 found, 1 not found; 1 spreadsheet operation failed; an error at line 14 of trains.json; 250 "
            "trains left out after the first 10000; 3 texts shortened");
}

}  // namespace
