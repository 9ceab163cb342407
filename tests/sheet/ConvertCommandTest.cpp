// The convert command in this process, through the program's own start-up and
// dialog generations driven by a scripted user, against the recording server:
// the order of its calls and the statuses of the failures that a real
// spreadsheet application seldom shows.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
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
#include "traindata/TrainTable.h"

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

  // What one generation showed, and the trains of the latest conversion.
  struct Shown {
    std::string status;  // empty for none
    bool error;
    std::vector<std::string> trains;  // the names in the train table
  };

  // Runs the program with the script; between is called as each generation
  // shows, with its number (from 0), after it was read.
  std::vector<Shown> Run(const std::function<void(platform::ScriptedUser&)>& script,
                         const std::function<void(int)>& between = nullptr) {
    platform::ScriptedUser user;
    script(user);
    std::vector<Shown> shown;
    user.OnDialogShown([&](HWND dialog) {
      server.Register(OLESTR("Excel.Application"), kTestExcelClsid, CLSCTX_LOCAL_SERVER, "Application");
      HWND bar = GetDlgItem(dialog, AFX_IDW_STATUS_BAR);
      std::vector<platform::StatusBarPart> parts = platform::GetStatusBarParts(bar);
      Shown generation{parts.empty() ? "" : parts[0].text, platform::GetStatusBarBkColor(bar) == 0x000000FF, {}};
      for (int i = 0; i < TrainCount; ++i) generation.trains.push_back(TrainTable[i].name);
      shown.push_back(generation);
      if (between) between(static_cast<int>(shown.size()) - 1);
    });
    platform::SetRenderer(&user);
    char name[] = "kestrix";
    char* argv[] = {name, nullptr};
    AfxWinMain(1, argv);
    platform::SetRenderer(nullptr);
    EXPECT_THAT(user.Failures(), IsEmpty());
    return shown;
  }

  // Chooses the folder, then converts count times.
  std::function<void(platform::ScriptedUser&)> ChooseAndConvert(int count) {
    return [this, count](platform::ScriptedUser& user) {
      user.PressButton(IDC_CHOOSE_FOLDER).AnswerFolderBrowser(folders.Folder().string());
      for (int i = 0; i < count; ++i) user.PressButton(IDC_CONVERT);
      user.PressExit();
    };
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
  EXPECT_EQ(AppState.FolderChosen, FolderChosenState::FillTheLists);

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

std::string Names(const std::string& prefix, int count) {
  std::string array = "[";
  for (int i = 0; i < count; ++i) array += (i ? ",\n" : "") + Train(prefix + std::to_string(i), "", "");
  return array + "]";
}

std::vector<std::string> Listed(const std::string& prefix, int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back(prefix + std::to_string(i));
  return names;
}

// The working directory's trains.json replaced while the program runs is
// taken again at the next conversion, and said; unchanged, it is not.
TEST_F(ConvertCommandTest, ATrainsFileChangedBetweenConversionsIsReadAgain) {
  folders.WriteTrains(Names("OLD", 2));
  const std::filesystem::path trains = folders.Work() / "trains.json";
  const std::vector<Shown> shown = Run(ChooseAndConvert(4), [&](int generation) {
    if (generation == 2) {
      WriteBytes(trains, "{ \"trains\": " + Names("NEW", 3) + "\n}");
    } else if (generation == 3) {
      // Other bytes of the same size, with the time the file had: not seen.
      struct stat before {};
      ASSERT_EQ(stat(trains.c_str(), &before), 0);
      WriteBytes(trains, "{ \"trains\": " + Names("XYZ", 3) + "\n}");
      const struct timespec times[2] = {before.st_atim, before.st_mtim};
      ASSERT_EQ(utimensat(AT_FDCWD, trains.c_str(), times, 0), 0);
    } else if (generation == 4) {
      // Edited again, the old text broken off: the next conversion says which file it read.
      WriteBytes(trains, "{ \"trains\": [1]\n}");
    }
  });
  ASSERT_EQ(shown.size(), 6u);
  EXPECT_EQ(shown[2].status, "Operation Done");
  EXPECT_EQ(shown[2].trains, Listed("OLD", 2));
  // The folder's trains.json still holds the old trains.
  EXPECT_EQ(shown[3].status,
            "Operation Done (the working directory's trains.json, not the folder's, trains.json read again: it "
            "changed)");
  EXPECT_FALSE(shown[3].error);
  EXPECT_EQ(shown[3].trains, Listed("NEW", 3));
  EXPECT_EQ(shown[4].status, "Operation Done (the working directory's trains.json, not the folder's)");
  EXPECT_EQ(shown[4].trains, Listed("NEW", 3));
  EXPECT_EQ(shown[5].status,
            "Invalid trains.json: train 1 is not an object (the working directory's trains.json, not the folder's, "
            "trains.json read again: it changed)");
  EXPECT_TRUE(shown[5].error);
}

// A trains.json that comes or goes while the program runs: the working
// directory's is used from the conversion after it came, the folder's once
// it went.
TEST_F(ConvertCommandTest, ATrainsFileThatComesOrGoesIsSeen) {
  folders.WriteTrains(Names("SIM", 1));
  const std::filesystem::path trains = folders.Work() / "trains.json";
  std::filesystem::remove(trains);
  const std::vector<Shown> shown = Run(ChooseAndConvert(3), [&](int generation) {
    if (generation == 2) WriteBytes(trains, "{ \"trains\": " + Names("WORK", 2) + "\n}");
    if (generation == 3) std::filesystem::remove(trains);
  });
  ASSERT_EQ(shown.size(), 5u);
  EXPECT_EQ(shown[2].status, "Operation Done (the folder's trains.json)");
  EXPECT_EQ(shown[2].trains, Listed("SIM", 1));
  EXPECT_EQ(shown[3].status,
            "Operation Done (the working directory's trains.json, not the folder's, trains.json read again: it "
            "changed)");
  EXPECT_EQ(shown[3].trains, Listed("WORK", 2));
  EXPECT_EQ(shown[4].status, "Operation Done (the folder's trains.json)");
  EXPECT_EQ(shown[4].trains, Listed("SIM", 1));
}

// Which trains.json a status means, where that is not plain: the folder's
// standing in, or the working directory's where the folder holds one too.
struct NamingCase {
  const char* name;
  bool inWork, inFolder;
  const char* array;
  const char* status;
};

void PrintTo(const NamingCase& c, std::ostream* os) { *os << c.name; }

class TrainsFileNamingTest : public ConvertCommandTest, public ::testing::WithParamInterface<NamingCase> {};

TEST_P(TrainsFileNamingTest, TheStatusSaysWhichTrainsFileItMeans) {
  const NamingCase& c = GetParam();
  folders.WriteTrains(c.array);
  if (!c.inWork) std::filesystem::remove(folders.Work() / "trains.json");
  if (!c.inFolder) std::filesystem::remove(folders.Folder() / "trains.json");
  const std::vector<Shown> shown = Run(ChooseAndConvert(1));
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown.back().status, c.status);
}

INSTANTIATE_TEST_SUITE_P(
    Places, TrainsFileNamingTest,
    ::testing::Values(
        NamingCase{"InvalidInTheWorkingDirectoryAlone", true, false, "[1]",
                   "Invalid trains.json: train 1 is not an object"},
        NamingCase{"InvalidInBoth", true, true, "[1]",
                   "Invalid trains.json: train 1 is not an object (the working directory's trains.json)"},
        NamingCase{"InvalidInTheFolder", false, true, "[1]",
                   "Invalid trains.json: train 1 is not an object (the folder's trains.json)"},
        NamingCase{"SyntaxErrorInBoth", true, true, "[{\"name\": \"A\"},",
                   "trains.json has an error at line 1: 1 train converted (the working directory's trains.json)"},
        NamingCase{"SyntaxErrorInTheFolder", false, true, "[{\"name\": \"A\"},",
                   "trains.json has an error at line 1: 1 train converted (the folder's trains.json)"},
        NamingCase{"DoneInBoth", true, true, "[]", "Operation Done"},
        NamingCase{"ShortenedInBoth", true, true, "[{\"type\": \"EE\"}]", "Operation Done: 1 text shortened"}),
    [](const ::testing::TestParamInfo<NamingCase>& info) { return std::string(info.param.name); });

// A working directory's trains.json that start-up could not read is said in
// the first dialog; the conversions read the folder's.
TEST_F(ConvertCommandTest, AnUnreadableTrainsFileIsSaidInTheFirstDialog) {
  folders.WriteTrains(Names("SIM", 1));
  std::filesystem::remove(folders.Work() / "trains.json");
  std::filesystem::create_directory(folders.Work() / "trains.json");
  const std::vector<Shown> shown = Run(ChooseAndConvert(1));
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].status, "Cannot read trains.json in the working directory: each conversion reads the folder's");
  EXPECT_TRUE(shown[0].error);
  EXPECT_EQ(shown[2].status, "Operation Done (the folder's trains.json)");
  EXPECT_EQ(shown[2].trains, Listed("SIM", 1));
}

TEST_F(ConvertCommandTest, ATrainsFileTooLargeIsSaidInTheFirstDialog) {
  folders.WriteTrains("[]");
  std::filesystem::resize_file(folders.Work() / "trains.json", (64 << 20) + 1);
  const std::vector<Shown> shown = Run([](platform::ScriptedUser& user) { user.PressExit(); });
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].status, "trains.json is larger than 64 MB (the working directory's trains.json)");
  EXPECT_TRUE(shown[0].error);
}

// Two attributes in one column: the dialog's conversion says which one the
// column shows, in the batch mode's words, after the status it would have.
struct SharedColumnCase {
  const char* name;
  std::vector<std::pair<int, const char*>> picks;  // combo box, item
  const char* array;
  bool inWork;
  const char* status;
  bool error;
};

void PrintTo(const SharedColumnCase& c, std::ostream* os) { *os << c.name; }

class SharedColumnTest : public ConvertCommandTest, public ::testing::WithParamInterface<SharedColumnCase> {};

TEST_P(SharedColumnTest, TheStatusSaysWhatTheColumnShows) {
  const SharedColumnCase& c = GetParam();
  folders.WriteTrains(c.array);
  if (!c.inWork) std::filesystem::remove(folders.Work() / "trains.json");
  const std::vector<Shown> shown = Run([&](platform::ScriptedUser& user) {
    for (const auto& [combo, item] : c.picks) user.PickItem(combo, item);
    ChooseAndConvert(1)(user);
  });
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back().status, c.status);
  EXPECT_EQ(shown.back().error, c.error);
}

INSTANTIATE_TEST_SUITE_P(
    Columns, SharedColumnTest,
    ::testing::Values(
        SharedColumnCase{"NotesOverTheNames",
                         {{IDC_COL_NOTES, "01"}},
                         "[]",
                         true,
                         "Operation Done: TrainName and Notes are both in column 01; Notes is written last, so the "
                         "column shows Notes",
                         false},
        SharedColumnCase{"TwoColumnsShared",
                         {{IDC_COL_NOTES, "01"}, {IDC_COL_STOCK, "03"}},
                         "[]",
                         true,
                         "Operation Done: TrainName and Notes are both in column 01; Notes is written last, so the "
                         "column shows Notes; Wait and Stock are both in column 03; Stock is written last, so the "
                         "column shows Stock",
                         false},
        SharedColumnCase{"AfterAFault",
                         {{IDC_COL_TYPE, "01"}},
                         "[{\"type\": \"EE\"}]",
                         true,
                         "Operation Done: 1 text shortened; TrainName and Type are both in column 01; Type is written "
                         "last, so the column shows Type",
                         true},
        SharedColumnCase{"WithTheFolderTrainsFile",
                         {{IDC_COL_WAIT, "09"}},
                         "[]",
                         false,
                         "Operation Done: Wait and Notes are both in column 09; Notes is written last, so the column "
                         "shows Notes (the folder's trains.json)",
                         false},
        SharedColumnCase{"NoneShared", {{IDC_COL_WAIT, "10"}}, "[]", true, "Operation Done", false}),
    [](const ::testing::TestParamInfo<SharedColumnCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kxtest
