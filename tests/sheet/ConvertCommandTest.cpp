// The convert command in this process, through the program's own start-up and
// dialog generations driven by a scripted user, against the recording server:
// the order of its calls and the statuses of the failures that a real
// spreadsheet application seldom shows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/com/ClassRegistry.h"
#include "platform/entry/Entry.h"
#include "platform/headless/ScriptedUser.h"
#include "platform/mfc/CStatusBar.h"
#include "platform/win32/StatusBar.h"
#include "platform/win32/Window.h"
#include "res/Resource.h"
#include "state/AppState.h"
#include "tests/sheet/ConversionFolders.h"
#include "tests/sheet/ExcelLinkFixture.h"
#include "tests/support/ProcessState.h"

namespace kxtest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct Status {
  std::string text;
  bool error;
};

class ConvertCommandTest : public kxtest::ProcessStateTest {
 protected:
  void SetUp() override {
    ProcessStateTest::SetUp();
    ASSERT_EQ(chdir(folders.Work().c_str()), 0);
    RegisterAsExcel(server);
  }
  void TearDown() override { chdir("/"); }

  // Chooses the folder and converts; registerServer: the recording server
  // stands in for the spreadsheet application (the start-up registers the
  // real one, so it is registered again once the first dialog is shown).
  // Returns the statuses the dialogs showed. The browser answers folder, or
  // the conversion's folder when none is given.
  std::vector<Status> Convert(bool registerServer = true, const std::string& folder = "") {
    platform::ScriptedUser user;
    user.PressButton(IDC_CHOOSE_FOLDER).AnswerFolderBrowser(folder.empty() ? folders.Folder().string() : folder);
    user.PressButton(IDC_CONVERT);
    user.PressExit();
    std::vector<Status> statuses;
    user.OnDialogShown([&](HWND dialog) {
      if (registerServer)
        server.Register(OLESTR("Excel.Application"), kTestExcelClsid, CLSCTX_LOCAL_SERVER, "Application");
      else
        platform::RevokeComClass(OLESTR("Excel.Application"));
      HWND bar = GetDlgItem(dialog, AFX_IDW_STATUS_BAR);
      std::vector<platform::StatusBarPart> parts = platform::GetStatusBarParts(bar);
      if (!parts.empty() && !parts[0].text.empty())
        statuses.push_back({parts[0].text, platform::GetStatusBarBkColor(bar) == 0x000000FF});
    });
    platform::SetRenderer(&user);
    char name[] = "kestrix";
    char* argv[] = {name, nullptr};
    AfxWinMain(1, argv);
    platform::SetRenderer(nullptr);
    EXPECT_THAT(user.Failures(), IsEmpty());
    return statuses;
  }

  // The invokes of the members named, in order, as "Object.Member".
  std::vector<std::string> Invokes() const {
    std::vector<std::string> lines;
    for (const RecordedCall& call : server.Calls())
      if (call.kind == CallKind::Invoke) lines.push_back(call.object + "." + call.member);
    return lines;
  }

  ConversionFolders folders;
  RecordingServer server;
};

TEST_F(ConvertCommandTest, RunsItsStepsInOrderAndReportsDone) {
  folders.WriteTrains("[" + Train("IC1", "IC1", "") + "]");
  std::vector<Status> statuses = Convert();
  ASSERT_EQ(statuses.size(), 1u);
  EXPECT_EQ(statuses[0].text, "Operation Done");
  EXPECT_FALSE(statuses[0].error);
  EXPECT_EQ(AppState.FolderChosen, 0);

  const std::vector<std::string> invokes = Invokes();
  ASSERT_GE(invokes.size(), 4u);
  EXPECT_THAT(std::vector<std::string>(invokes.begin(), invokes.begin() + 3),
              ElementsAre("Application.Visible", "Application.Workbooks", "Workbooks.Open"));
  EXPECT_EQ(invokes.back(), "Application.Quit");
  // Header and data cells: nine PutCells each. The server's cells read back
  // empty, so the cross-check finds the Wait cell empty and row 2's name empty
  // (red, read, selected, one name read) and the Stock cell empty (red, read, selected).
  int writes = 0, formats = 0, selects = 0, reads = 0;
  for (const RecordedCall& call : server.Calls()) {
    if (call.kind != CallKind::Invoke) continue;
    if (call.member == "Value") (call.flags == DISPATCH_PROPERTYPUT ? writes : reads)++;
    if (call.member == "Font") ++formats;
    if (call.member == "Select") ++selects;
  }
  EXPECT_EQ(writes, 18);
  EXPECT_EQ(formats, 18 + 2);
  EXPECT_EQ(selects, 18 + 2);
  EXPECT_EQ(reads, 3);
  EXPECT_EQ(server.LiveObjects(), 0);
}

TEST_F(ConvertCommandTest, WithoutTheApplicationTheStatusSaysSo) {
  folders.WriteTrains("[]");
  std::vector<Status> statuses = Convert(false);
  ASSERT_EQ(statuses.size(), 1u);
  EXPECT_EQ(statuses[0].text, "Cannot start the spreadsheet application");
  EXPECT_TRUE(statuses[0].error);
  EXPECT_FALSE(std::filesystem::exists(folders.Workbook())) << "the folder held no workbook before";
}

TEST_F(ConvertCommandTest, AWorkbookThatDoesNotOpenIsReportedAndTheApplicationQuits) {
  folders.WriteTrains("[]");
  server.FailInvoke("Workbooks", "Open", DISP_E_EXCEPTION);
  std::vector<Status> statuses = Convert();
  ASSERT_EQ(statuses.size(), 1u);
  EXPECT_EQ(statuses[0].text, "Cannot open trains.xlsx");
  EXPECT_TRUE(statuses[0].error);
  EXPECT_FALSE(std::filesystem::exists(folders.Workbook())) << "the folder held no workbook before";
  EXPECT_THAT(Invokes(),
              ElementsAre("Application.Visible", "Application.Workbooks", "Workbooks.Open", "Application.Quit"));
  EXPECT_EQ(server.LiveObjects(), 0);
}

TEST_F(ConvertCommandTest, AnEmptyFolderTextNeverReachesTheFileSystem) {
  // The browser answers a folder whose path does not fit: the shell gives no
  // path back and the folder text is left empty.
  folders.WriteTrains("[]");
  const std::vector<Status> statuses = Convert(true, "/" + std::string(300, 'x'));
  ASSERT_FALSE(statuses.empty());
  EXPECT_EQ(statuses.back().text, "Invalid SCH folder or File");
  EXPECT_TRUE(statuses.back().error);
  EXPECT_THAT(Invokes(), IsEmpty()) << "the spreadsheet application was started";
}

TEST_F(ConvertCommandTest, InvalidTrainsKeepTheHeaderRowAndQuit) {
  folders.WriteTrains("[1]");
  std::vector<Status> statuses = Convert();
  ASSERT_EQ(statuses.size(), 1u);
  EXPECT_EQ(statuses[0].text.rfind("Invalid trains.json: ", 0), 0u) << statuses[0].text;
  EXPECT_TRUE(statuses[0].error);
  int writes = 0;
  for (const RecordedCall& call : server.Calls())
    if (call.kind == CallKind::Invoke && call.member == "Value") ++writes;
  EXPECT_EQ(writes, 9);
  EXPECT_EQ(Invokes().back(), "Application.Quit");
  EXPECT_EQ(server.LiveObjects(), 0);
}

struct FailureCase {
  const char* name;
  const char* object;
  const char* member;
  const char* status;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class ConvertFailureTest : public ConvertCommandTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ConvertFailureTest, FailedOperationsAreCountedInTheStatus) {
  // One train: 18 PutCells, then the Wait and the Stock cell formatted red
  // and selected (the server's cells read back empty, so nothing turns green).
  folders.WriteTrains("[" + Train("IC1", "IC1", "") + "]");
  server.FailInvoke(GetParam().object, GetParam().member, DISP_E_EXCEPTION);
  std::vector<Status> statuses = Convert();
  ASSERT_EQ(statuses.size(), 1u);
  EXPECT_EQ(statuses[0].text, GetParam().status);
  EXPECT_TRUE(statuses[0].error);
  EXPECT_EQ(Invokes().back(), "Application.Quit");
  EXPECT_EQ(server.LiveObjects(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, ConvertFailureTest,
    ::testing::Values(FailureCase{"Quit", "Application", "Quit", "Cannot save trains.xlsx"},
                      FailureCase{"Italic", "Font", "Italic", "Operation Done, but 20 spreadsheet operations failed"},
                      FailureCase{"Select", "Cell", "Select", "Operation Done, but 20 spreadsheet operations failed"},
                      FailureCase{"Alignment", "Range", "HorizontalAlignment",
                                  "Operation Done, but 18 spreadsheet operations failed"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kxtest
