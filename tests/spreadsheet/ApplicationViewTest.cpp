// What a visible application hands its view: when frames come, what they
// show of the calls it received, and when the view is closed. A recording
// view stands in for the window and the progress line.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/headless/ProgressLine.h"
#include "platform/spreadsheet/ApplicationStatus.h"
#include "platform/spreadsheet/ApplicationView.h"
#include "tests/spreadsheet/support/AutomationClient.h"
#include "tests/support/Files.h"

namespace kxtest {
namespace {

using platform::spreadsheet::ApplicationStatus;
using platform::spreadsheet::ApplicationView;
using platform::spreadsheet::ApplicationViews;
using platform::spreadsheet::SpreadsheetApplication;
using Clock = std::chrono::steady_clock;

struct Frame {
  std::string workbook;
  std::uint64_t written;
  std::uint32_t lastRow;
  bool reading;
  std::string selection;  // "" for none
  std::string fileBytes;  // the workbook file on disk at the frame
  Clock::time_point at;
};

struct Record {
  int opened = 0;
  int closed = 0;
  std::vector<Frame> frames;
  std::string fileAtClose;
  std::filesystem::path file;
};

class RecordingView : public ApplicationView {
 public:
  explicit RecordingView(Record& record) : record_(record) {}
  ~RecordingView() override {
    ++record_.closed;
    record_.fileAtClose = ReadBytes(record_.file);
  }
  void Show(SpreadsheetApplication& application) override {
    const ApplicationStatus status = platform::spreadsheet::StatusOf(application);
    record_.frames.push_back(Frame{status.workbookName, status.activity.cellsWritten, status.activity.lastRowWritten,
                                   status.activity.Reading(),
                                   status.selection ? platform::spreadsheet::ReferenceText(*status.selection) : "",
                                   ReadBytes(record_.file), Clock::now()});
  }

 private:
  Record& record_;
};

class RecordingViews : public ApplicationViews {
 public:
  explicit RecordingViews(Record& record) : record_(record) {}
  std::unique_ptr<ApplicationView> Open() override {
    ++record_.opened;
    return std::make_unique<RecordingView>(record_);
  }

 private:
  Record& record_;
};

class ApplicationViewTest : public SpreadsheetTest {
 protected:
  void SetUp() override {
    SpreadsheetTest::SetUp();
    record_.file = workbookPath_;
    template_ = ReadBytes(workbookPath_);
    platform::spreadsheet::SetApplicationViews(&views_);
  }
  void TearDown() override {
    SpreadsheetTest::TearDown();
    platform::spreadsheet::SetApplicationViews(nullptr);
  }

  void Write(IDispatch* sheet, std::basic_string_view<OLECHAR> reference, std::basic_string_view<OLECHAR> text) {
    Ref range(RangeOf(sheet, reference));
    ASSERT_EQ(Put(range, OLESTR("Value"), Text(text)), S_OK);
  }
  void Select(LONG row, LONG column) {
    Ref cell(GetObject(application_, OLESTR("Cells"), {Long(row), Long(column)}));
    ASSERT_EQ(Call(cell, OLESTR("Select"), DISPATCH_METHOD), S_OK);
  }

  Record record_;
  RecordingViews views_{record_};
  std::string template_;
};

TEST_F(ApplicationViewTest, MadeVisibleItShowsAtOnceAndAgainWithTheWorkbook) {
  ASSERT_EQ(Put(application_, OLESTR("Visible"), Long(1)), S_OK);
  EXPECT_EQ(record_.opened, 1);
  ASSERT_EQ(record_.frames.size(), 1u);
  EXPECT_EQ(record_.frames[0].workbook, "");
  Ref workbook(Open(workbookPath_));
  ASSERT_EQ(record_.frames.size(), 2u);
  EXPECT_EQ(record_.frames[1].workbook, "trains.xlsx");
  // Made visible again, it keeps its one view.
  ASSERT_EQ(Put(application_, OLESTR("Visible"), Long(1)), S_OK);
  EXPECT_EQ(record_.opened, 1);
  EXPECT_EQ(record_.closed, 0);
}

TEST_F(ApplicationViewTest, HiddenItClosesItsView) {
  ASSERT_EQ(Put(application_, OLESTR("Visible"), Long(1)), S_OK);
  ASSERT_EQ(Put(application_, OLESTR("Visible"), Long(0)), S_OK);
  EXPECT_EQ(record_.closed, 1);
  const std::size_t frames = record_.frames.size();
  Ref workbook(Open(workbookPath_));
  EXPECT_EQ(record_.frames.size(), frames) << "a hidden application showed a frame";
}

TEST_F(ApplicationViewTest, InvisibleItOpensNoView) {
  Ref workbook(Open(workbookPath_));
  Ref sheet(SheetOf(workbook));
  Write(sheet, OLESTR("A1"), OLESTR("x"));
  ASSERT_EQ(Call(application_, OLESTR("Quit"), DISPATCH_METHOD), S_OK);
  EXPECT_EQ(record_.opened, 0);
  EXPECT_TRUE(record_.frames.empty());
}

TEST_F(ApplicationViewTest, QuitShowsTheLastCellsThenClosesOnceTheWorkbookIsSaved) {
  ASSERT_EQ(Put(application_, OLESTR("Visible"), Long(1)), S_OK);
  Ref workbook(Open(workbookPath_));
  Ref sheet(SheetOf(workbook));
  Write(sheet, OLESTR("A1"), OLESTR("Train"));
  Write(sheet, OLESTR("C3"), OLESTR("IC1"));
  Select(3, 3);
  ASSERT_EQ(Call(application_, OLESTR("Quit"), DISPATCH_METHOD), S_OK);
  ASSERT_EQ(record_.closed, 1);
  ASSERT_FALSE(record_.frames.empty());
  const Frame& last = record_.frames.back();
  EXPECT_EQ(last.written, 2u);
  EXPECT_EQ(last.lastRow, 3u);
  EXPECT_EQ(last.selection, "C3");
  EXPECT_FALSE(last.reading);
  EXPECT_EQ(last.fileBytes, template_) << "the last frame came after the save";
  EXPECT_NE(record_.fileAtClose, template_) << "the view was closed before the save";
}

TEST_F(ApplicationViewTest, ReadingAfterTheLastWriteIsReported) {
  ASSERT_EQ(Put(application_, OLESTR("Visible"), Long(1)), S_OK);
  Ref workbook(Open(workbookPath_));
  Ref sheet(SheetOf(workbook));
  for (std::basic_string_view<OLECHAR> reference : {OLESTR("A1"), OLESTR("A2"), OLESTR("B2")})
    Write(sheet, reference, OLESTR("T1"));
  Ref range(RangeOf(sheet, OLESTR("A2")));
  EXPECT_EQ(GetText(range, OLESTR("Value")), OLESTR("T1"));
  Select(2, 2);
  ASSERT_EQ(Call(application_, OLESTR("Quit"), DISPATCH_METHOD), S_OK);
  ASSERT_FALSE(record_.frames.empty());
  const Frame& last = record_.frames.back();
  EXPECT_EQ(last.written, 3u);
  EXPECT_EQ(last.lastRow, 2u);
  EXPECT_TRUE(last.reading);
  EXPECT_EQ(last.selection, "B2");
}

TEST_F(ApplicationViewTest, AnApplicationReleasedWithoutQuitClosesItsView) {
  ASSERT_EQ(Put(application_, OLESTR("Visible"), Long(1)), S_OK);
  application_.Reset();
  EXPECT_EQ(record_.closed, 1);
}

// While calls keep arriving, frames come from the calls themselves: never
// closer together than the frame interval, and not only at the ends.
TEST_F(ApplicationViewTest, FramesComeWhileCallsArriveAtMostAtTheFrameRate) {
  ASSERT_EQ(Put(application_, OLESTR("Visible"), Long(1)), S_OK);
  Ref workbook(Open(workbookPath_));
  Ref sheet(SheetOf(workbook));
  const std::size_t before = record_.frames.size();
  const Clock::time_point start = Clock::now();
  LONG row = 1;
  while (Clock::now() - start < std::chrono::milliseconds(400)) {
    Ref cell(GetObject(sheet, OLESTR("Cells"), {Long(row), Long(1)}));
    ASSERT_EQ(Put(cell, OLESTR("Value"), Text(OLESTR("x"))), S_OK);
    row = row % 1000 + 1;
  }
  const std::size_t periodic = record_.frames.size() - before;
  EXPECT_GE(periodic, 2u);
  const auto interval = std::chrono::milliseconds(1000 / platform::spreadsheet::kFramesPerSecond);
  for (std::size_t i = before + 1; i < record_.frames.size(); ++i)
    EXPECT_GE(record_.frames[i].at - record_.frames[i - 1].at, interval) << "frame " << i;
  EXPECT_GT(record_.frames.back().written, record_.frames[before].written);
}

TEST_F(ApplicationViewTest, ViewsSetLaterServeOnlyApplicationsMadeVisibleLater) {
  platform::spreadsheet::SetApplicationViews(nullptr);
  ASSERT_EQ(Put(application_, OLESTR("Visible"), Long(1)), S_OK);
  platform::spreadsheet::SetApplicationViews(&views_);
  Ref workbook(Open(workbookPath_));
  EXPECT_EQ(record_.opened, 0);
  Ref second(StartApplication());
  ASSERT_EQ(Put(second, OLESTR("Visible"), Long(1)), S_OK);
  EXPECT_EQ(record_.opened, 1);
}

struct LineCase {
  const char* name;
  ApplicationStatus status;
  const char* line;
};

void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

class ProgressLineTextTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(ProgressLineTextTest, TellsTheRowsAndWhatIsChecked) {
  EXPECT_EQ(platform::ProgressLineText(GetParam().status), GetParam().line);
}

ApplicationStatus Status(const char* workbook, std::uint32_t rows, bool reading,
                         std::optional<platform::spreadsheet::CellPosition> selection) {
  ApplicationStatus status;
  status.workbookName = workbook;
  status.activity.lastRowWritten = rows;
  status.activity.cellsWritten = rows * 9u;
  status.activity.reading = reading;
  status.selection = selection;
  return status;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ProgressLineTextTest,
    ::testing::Values(LineCase{"NoWorkbook", Status("", 0, false, std::nullopt), ""},
                      LineCase{"OneRow", Status("trains.xlsx", 1, false, {{1, 9}}), "trains.xlsx: 1 row"},
                      LineCase{"Writing", Status("trains.xlsx", 4000, false, {{4000, 3}}), "trains.xlsx: 4000 rows"},
                      LineCase{"Checking", Status("trains.xlsx", 10001, true, {{4000, 3}}),
                               "trains.xlsx: 10001 rows \u00B7 checking C: row 4000 of 10001"},
                      LineCase{"CheckingAWideColumn", Status("b.xlsx", 7, true, {{2, 28}}),
                               "b.xlsx: 7 rows \u00B7 checking AB: row 2 of 7"},
                      LineCase{"ReadingWithoutSelection", Status("trains.xlsx", 3, true, std::nullopt),
                               "trains.xlsx: 3 rows"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kxtest
