// res/Empty.xlsx: what its script makes, and what an independent reader finds in it.
#include <cstdlib>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/spreadsheet/Package.h"
#include "tests/spreadsheet/support/AutomationClient.h"
#include "tests/support/ChildProcess.h"

namespace kxtest {
namespace {

namespace fs = std::filesystem;
using platform::spreadsheet::PackageEntry;
using platform::spreadsheet::ReadPackage;

class TemplateFileTest : public SpreadsheetTest {
 protected:
  fs::path Template() const { return fs::path(std::getenv("KESTRIX_SOURCE_DIR")) / "res" / "Empty.xlsx"; }
};

// Laid out for the trains: columns A to K wide enough for names, places and
// times, the header row frozen, the filter on it; printed landscape, one page
// wide, the header row on every page.
TEST_F(TemplateFileTest, IsOneEmptySheetNamedSheet1ToOpenpyxl) {
  EXPECT_THAT(
      ReadWithOpenpyxl(Template()),
      ::testing::ElementsAre("sheets Sheet1", "selection Sheet1 A2", "width Sheet1!A 16.0", "width Sheet1!B 8.0",
                             "width Sheet1!C 16.0", "width Sheet1!D 22.0", "width Sheet1!E 11.0", "width Sheet1!F 22.0",
                             "width Sheet1!G 11.0", "width Sheet1!H 16.0", "width Sheet1!I 44.0", "width Sheet1!J 16.0",
                             "width Sheet1!K 16.0", "frozen Sheet1 A2", "filter Sheet1 A1:K1",
                             "print Sheet1 landscape 1x0 $1:$1", "title Trains"));
}

TEST_F(TemplateFileTest, IsWhatItsScriptMakes) {
  fs::path made = folder_ / "made.xlsx";
  Command command;
  command.argv = {std::getenv("KESTRIX_PYTHON"),
                  std::string(std::getenv("KESTRIX_SOURCE_DIR")) + "/scripts/make-empty-xlsx", made.string()};
  const Outcome making = RunCommand(command);
  ASSERT_EQ(making.exitCode, 0) << making.err;
  std::vector<PackageEntry> checkedIn, fresh;
  ASSERT_EQ(ReadPackage(Template().string(), checkedIn), S_OK);
  ASSERT_EQ(ReadPackage(made.string(), fresh), S_OK);
  ASSERT_EQ(checkedIn.size(), fresh.size());
  for (std::size_t i = 0; i < fresh.size(); ++i) {
    EXPECT_EQ(checkedIn[i].name, fresh[i].name);
    EXPECT_EQ(checkedIn[i].data, fresh[i].data) << fresh[i].name;
  }
}

}  // namespace
}  // namespace kxtest
