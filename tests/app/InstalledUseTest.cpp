// The installed program started where its files are not (from the desktop
// menu, in the home folder): the installed template and the chosen folder's
// trains.json stand in for the working directory's, and the output says so,
// as it says when the working directory's trains.json was converted although
// the folder's differs.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sheet/TemplateCopyMark.h"
#include "tests/app/ShellHarness.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Files.h"

namespace {

namespace fs = std::filesystem;

// What stands at PREFIX/share/kestrix/Empty.xlsx.
enum class Installed { kNone, kTemplate, kFolder };

struct InstalledUseCase {
  const char* name;
  bool templateHere;    // Empty.xlsx in the working directory
  Installed installed;  // PREFIX/share/kestrix/Empty.xlsx
  bool trainsHere;      // the example's twelve trains in the working directory
  bool trainsInFolder;  // one train in sim/trains.json
  int exitCode;
  std::string out;  // both streams; "ROOT" stands for the installed PREFIX
};

void PrintTo(const InstalledUseCase& c, std::ostream* out) { *out << c.name; }

// The working directory's twelve trains, where sim/trains.json holds another.
const std::string kExample =
    "12 trains from ./trains.json (not sim/trains.json); Wait 7 found, 3 not found, 2 empty; "
    "Stock 9 found, 1 not found, 2 empty\n";
const std::string kFolders =
    "1 train from sim/trains.json; Wait 1 found, 0 not found; "
    "Stock 0 found, 0 not found, 1 empty\n";
const std::string kInstalled = " (a copy of ROOT/share/kestrix/Empty.xlsx): ";

// Installs the built program under ROOT (returned), in the working directory.
std::string Install(const std::string& source, const std::string& dir) {
  const std::string root = dir + "/stage/usr/local";
  kxtest::Command install;
  install.argv = {source + "/scripts/install-kestrix", "install", KESTRIX_PROGRAM, root};
  install.errors = kxtest::Errors::kWithOutput;
  EXPECT_EQ(kxtest::RunCommand(install).exitCode, 0);
  return root;
}

class InstalledUseTest : public WorkingDirectoryTest, public ::testing::WithParamInterface<InstalledUseCase> {};

TEST_P(InstalledUseTest, ReadsWhatIsThereAndSaysWhatStoodIn) {
  const InstalledUseCase& c = GetParam();
  const std::string source = std::getenv("KESTRIX_SOURCE_DIR");
  const std::string root = Install(source, Dir());
  if (c.installed != Installed::kTemplate) fs::remove(root + "/share/kestrix/Empty.xlsx");
  if (c.installed == Installed::kFolder) fs::create_directory(root + "/share/kestrix/Empty.xlsx");

  fs::create_directories("sim");
  if (c.templateHere) fs::copy_file(source + "/res/Empty.xlsx", "Empty.xlsx");
  if (c.trainsHere) fs::copy_file(source + "/examples/veloran/trains.json", "trains.json");
  if (c.trainsInFolder)
    kxtest::WriteBytes("sim/trains.json", "{ \"trains\": [{\"name\": \"IC1\", \"wait\": \"IC1\", \"stock\": \"\"}]\n}");

  kxtest::Command run;
  run.argv = {root + "/bin/kestrix", "--folder", "sim", "--convert"};
  run.errors = kxtest::Errors::kWithOutput;
  const kxtest::Outcome outcome = kxtest::RunCommand(run);

  std::string expected = c.out;
  for (std::size_t at; (at = expected.find("ROOT")) != std::string::npos;) expected.replace(at, 4, root);
  EXPECT_EQ(outcome.out, expected);
  EXPECT_EQ(outcome.exitCode, c.exitCode);
  EXPECT_EQ(fs::exists("sim/trains.xlsx"), c.exitCode == 0);
}

const InstalledUseCase kCases[] = {
    {"BothHere", true, Installed::kTemplate, true, true, 0,
     "Operation Done (the working directory's trains.json, not the folder's)\nWrote sim/trains.xlsx: " + kExample},
    {"TemplateInstalled", false, Installed::kTemplate, true, true, 0,
     "Operation Done (the working directory's trains.json, not the folder's, the installed Empty.xlsx)\n"
     "Wrote sim/trains.xlsx" +
         kInstalled + kExample},
    {"TrainsInTheFolder", true, Installed::kTemplate, false, true, 0,
     "Operation Done (the folder's trains.json)\nWrote sim/trains.xlsx: " + kFolders},
    {"NeitherHere", false, Installed::kTemplate, false, true, 0,
     "Operation Done (the folder's trains.json, the installed Empty.xlsx)\nWrote sim/trains.xlsx" + kInstalled +
         kFolders},
    {"NoTrainsAnywhere", false, Installed::kTemplate, false, false, 1,
     "kestrix: No trains.json File found\nkestrix: No trains.json in the working directory or in the folder\n"},
    {"NoTemplateAnywhere", false, Installed::kNone, true, true, 1,
     "kestrix: No Empty.xlsx in the working directory, and none installed\n"},
    // A folder where the template is installed is no template.
    {"AFolderInstalled", false, Installed::kFolder, true, true, 1,
     "kestrix: No Empty.xlsx in the working directory, and none installed\n"},
};

INSTANTIATE_TEST_SUITE_P(Places, InstalledUseTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

class InstalledLeftoverTest : public WorkingDirectoryTest {};

// Where the program stands in no bin folder (as in Windows' zip and Program
// Files\Kestrix), its template is the one beside it; none there, none installed.
class TemplateBesideTheProgramTest : public WorkingDirectoryTest {};

TEST_F(TemplateBesideTheProgramTest, AProgramOutsideABinFolderHasItsTemplateBesideIt) {
  const std::string source = std::getenv("KESTRIX_SOURCE_DIR");
  fs::create_directories("kestrix-app");
  fs::copy_file(KESTRIX_PROGRAM, "kestrix-app/kestrix");
  fs::create_directories("work/sim");
  kxtest::WriteBytes("work/sim/trains.json",
                     "{ \"trains\": [{\"name\": \"IC1\", \"wait\": \"IC1\", \"stock\": \"\"}]\n}");
  kxtest::WriteBytes("work/sim/trains.xlsx", "the old workbook");

  kxtest::Command run;
  run.argv = {Dir() + "/kestrix-app/kestrix", "--folder", "sim", "--convert"};
  run.directory = Dir() + "/work";
  run.errors = kxtest::Errors::kWithOutput;
  kxtest::Outcome outcome = kxtest::RunCommand(run);
  EXPECT_EQ(outcome.out, "kestrix: No Empty.xlsx in the working directory, and none installed\n");
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_EQ(kxtest::ReadBytes("work/sim/trains.xlsx"), "the old workbook");

  fs::copy_file(source + "/res/Empty.xlsx", "kestrix-app/Empty.xlsx");
  outcome = kxtest::RunCommand(run);
  EXPECT_EQ(outcome.out,
            "Operation Done (the folder's trains.json, the installed Empty.xlsx)\nWrote sim/trains.xlsx (a copy of " +
                Dir() + "/kestrix-app/Empty.xlsx): " + kFolders);
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_NE(kxtest::ReadBytes("work/sim/trains.xlsx"), "the old workbook");
  EXPECT_EQ(kxtest::ReadBytes("kestrix-app/Empty.xlsx"), kxtest::ReadBytes(source + "/res/Empty.xlsx"));
  EXPECT_FALSE(Exists("work/sim/trains.xlsx.previous"));
}

// A killed conversion left the installed template's copy and the workbook
// before it: a failing conversion puts that workbook back.
TEST_F(InstalledLeftoverTest, AFailingConversionPutsThePreviousWorkbookBack) {
  const std::string source = std::getenv("KESTRIX_SOURCE_DIR");
  const std::string root = Install(source, Dir());
  fs::create_directories("sim");
  kxtest::WriteBytes("sim/trains.json", "{ \"trains\": [1]\n}");
  fs::copy_file(root + "/share/kestrix/Empty.xlsx", "sim/trains.xlsx");
  ASSERT_TRUE(MarkTemplateCopy("sim\\trains.xlsx"));  // as the killed conversion put it in place
  kxtest::WriteBytes("sim/trains.xlsx.previous", "the old workbook");

  kxtest::Command run;
  run.argv = {root + "/bin/kestrix", "--folder", "sim", "--convert"};
  run.errors = kxtest::Errors::kWithOutput;
  const kxtest::Outcome outcome = kxtest::RunCommand(run);

  EXPECT_EQ(outcome.out, "kestrix: Invalid trains.json: train 1 is not an object (the folder's trains.json)\n");
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_EQ(kxtest::ReadBytes("sim/trains.xlsx"), "the old workbook");
  EXPECT_FALSE(fs::exists("sim/trains.xlsx.previous"));
}

}  // namespace
