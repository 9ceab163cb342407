// What the application's window shows of the template's columns at a
// window's width, the Stock cell of a row selected: the page of columns that
// holds it, and the letters of every column shown in view.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/spreadsheet/ApplicationStatus.h"
#include "platform/spreadsheet/ApplicationView.h"
#include "platform/spreadsheet/SheetPicture.h"
#include "tests/spreadsheet/support/AutomationClient.h"

namespace kxtest {
namespace {

using platform::spreadsheet::ApplicationStatus;
using platform::spreadsheet::SheetPicture;

// The status of the last frame; its sheet lives as long as the workbook is open.
class LastStatusViews : public platform::spreadsheet::ApplicationViews {
 public:
  std::unique_ptr<platform::spreadsheet::ApplicationView> Open() override {
    struct View : platform::spreadsheet::ApplicationView {
      explicit View(std::optional<ApplicationStatus>& last) : last_(last) {}
      void Show(platform::spreadsheet::SpreadsheetApplication& application) override {
        last_ = platform::spreadsheet::StatusOf(application);
      }
      std::optional<ApplicationStatus>& last_;
    };
    return std::make_unique<View>(last);
  }
  std::optional<ApplicationStatus> last;
};

struct ShownColumn {
  std::string letters;
  int at, shown;
  bool operator==(const ShownColumn&) const = default;
};
void PrintTo(const ShownColumn& c, std::ostream* out) { *out << c.letters << " at " << c.at << " showing " << c.shown; }

struct WidthCase {
  const char* name;
  int width;
  std::vector<ShownColumn> columns;
};
void PrintTo(const WidthCase& c, std::ostream* out) { *out << c.name; }

class SheetPictureTest : public SpreadsheetTest, public ::testing::WithParamInterface<WidthCase> {
 protected:
  void SetUp() override {
    SpreadsheetTest::SetUp();
    before_ = platform::spreadsheet::SetApplicationViews(&views_);
  }
  void TearDown() override {
    SpreadsheetTest::TearDown();
    platform::spreadsheet::SetApplicationViews(before_);
  }

  LastStatusViews views_;
  platform::spreadsheet::ApplicationViews* before_ = nullptr;
};

// The template's columns in pixels: A 112, B 56, C 112, D 154, E 77, F 154,
// G 77, H 112, I 308; the row numbers take the first 48.
TEST_P(SheetPictureTest, ShowsThePageOfTheSelectionWithEveryColumnsLetters) {
  const WidthCase& c = GetParam();
  Ref workbook(Open(workbookPath_));
  ASSERT_NE(workbook.get(), nullptr);
  Ref stock(GetObject(application_, OLESTR("Cells"), {Long(5), Long(8)}));  // H5
  ASSERT_EQ(Call(stock, OLESTR("Select"), DISPATCH_METHOD), S_OK);
  ASSERT_EQ(Put(application_, OLESTR("Visible"), Long(1)), S_OK);
  ASSERT_TRUE(views_.last.has_value());
  ASSERT_NE(views_.last->sheet, nullptr);

  SheetPicture picture;
  picture.Take(*views_.last, c.width, 600);
  std::vector<ShownColumn> shown;
  for (const SheetPicture::Line& column : picture.Columns()) {
    shown.push_back({platform::spreadsheet::ColumnLetters(column.number), column.at, column.shown});
    EXPECT_LE(column.shown, column.size);
    EXPECT_LE(column.at + column.shown, c.width);
  }
  EXPECT_EQ(shown, c.columns);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(picture.GridRight(), shown.back().at + shown.back().shown);
  // The selected cell shows.
  EXPECT_TRUE(picture.CellBox({5, 8}).has_value());
}

INSTANTIATE_TEST_SUITE_P(Widths, SheetPictureTest,
                         ::testing::Values(
                             // A to H whole beside the row numbers, and the start of I.
                             WidthCase{"Wide",
                                       960,
                                       {{"A", 48, 112},
                                        {"B", 160, 56},
                                        {"C", 216, 112},
                                        {"D", 328, 154},
                                        {"E", 482, 77},
                                        {"F", 559, 154},
                                        {"G", 713, 77},
                                        {"H", 790, 112},
                                        {"I", 902, 58}}},
                             // The narrow window of a laptop's screen: the page of H, and of I
                             // the part that fits, its letter with it.
                             WidthCase{"Narrow", 311, {{"H", 48, 112}, {"I", 160, 151}}},
                             // I's part just holds its letter ...
                             WidthCase{"RoomForALetter", 160 + 16, {{"H", 48, 112}, {"I", 160, 16}}},
                             // ... and one pixel less does not: I is not shown.
                             WidthCase{"NoRoomForALetter", 160 + 15, {{"H", 48, 112}}},
                             // Narrower than the selection's column: its part shows all the same.
                             WidthCase{"NarrowerThanTheSelectedColumn", 100, {{"H", 48, 52}}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kxtest
