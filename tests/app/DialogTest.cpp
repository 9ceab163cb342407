// The dialog generations: the folder command, the column commands, the
// one-shot status and the unwinding of the nest.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "res/Resource.h"
#include "state/AppState.h"
#include "state/ColumnTable.h"
#include "tests/app/ShellHarness.h"
#include "tests/support/Files.h"

namespace {

constexpr COLORREF DefaultColour = 0xFF000000;  // CLR_DEFAULT
constexpr COLORREF Red = 0x000000FF;
const std::string NotFound = "No trains.json File found\n";
const std::vector<std::string> Defaults = {"01", "02", "03", "04", "05", "06", "07", "08", "09"};

class DialogTest : public WorkingDirectoryTest {
 protected:
  void SetUp() override {
    WorkingDirectoryTest::SetUp();
    kxtest::WriteBytes("trains.json", "{ \"Trains\": [] }\n");
  }
};

struct FolderCase {
  const char* name;
  const char* answer;   // folder given to the browser; nullptr cancels it
  const char* created;  // file created beforehand, relative to the working directory
  const char* folder;   // the folder text of the next generation
  bool found;
};

// Names the case in test output.
void PrintTo(const FolderCase& c, std::ostream* out) { *out << c.name; }

const FolderCase FolderCases[] = {
    {"WithTrainsFile", "sim", "sim/trains.json", "sim", true},
    {"WithoutTrainsFile", "sim", "sim/other.json", "sim", false},
    {"LetterCaseOfTheFileIgnored", "sim", "sim/Trains.JSON", "sim", true},
    {"CancelledOnAFreshStart", nullptr, nullptr, "Choose Folder", false},
    {"CancelledButChooseFolderHoldsOne", nullptr, "Choose Folder/trains.json", "Choose Folder", true},
    {"ItemWithoutFileSystemPath", "", nullptr, "", false},
    {"Umlauts", "Z\xC3\xBCrich", "Z\xC3\xBCrich/trains.json", "Z\xC3\xBCrich", true},
    {"Japanese", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E/trains.json",
     "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", true},
    {"Spaces", "my sims", "my sims/trains.json", "my sims", true},
    {"UmlautsButTheLookAlikeHoldsTheFile", "Z\xC3\xBCrich", "Z\xC3\x83\xC2\xBCrich/trains.json", "Z\xC3\xBCrich",
     false},
};

class FolderTest : public DialogTest, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(FolderTest, NextGenerationTestsTheFolder) {
  const FolderCase& c = GetParam();
  if (c.created != nullptr) {
    std::filesystem::create_directories(std::filesystem::path(c.created).parent_path());
    kxtest::WriteBytes(c.created, "[]");
  }
  platform::ScriptedUser user;
  user.PressButton(IDC_CHOOSE_FOLDER);
  if (c.answer != nullptr)
    user.AnswerFolderBrowser(c.answer[0] == '\0' ? "" : Dir() + "/" + c.answer);
  else
    user.CancelFolderBrowser();
  user.PressExit();
  std::vector<Generation> shown = RunProgram(user);

  ASSERT_EQ(shown.size(), 2u);
  const Generation& next = shown[1];
  std::string folder = c.answer != nullptr && c.answer[0] != '\0' ? Dir() + "/" + c.folder : c.folder;
  EXPECT_EQ(next.folder, folder);
  EXPECT_EQ(AppState.FolderChosen, FolderChosenState::TestTheFolder);
  EXPECT_EQ(next.status, c.found ? "" : NotFound);
  EXPECT_EQ(next.statusColor, c.found ? DefaultColour : Red);
  EXPECT_EQ(next.columnTexts, Defaults);
  for (const std::vector<std::string>& list : next.lists) EXPECT_TRUE(list.empty());
  ASSERT_EQ(user.BrowserRequests().size(), 1u);
  EXPECT_EQ(user.BrowserRequests()[0].title, "Select Simulation folder");
  EXPECT_EQ(user.BrowserRequests()[0].flags, 0x50u);
  EXPECT_TRUE(user.Failures().empty());
}

INSTANTIATE_TEST_SUITE_P(Browser, FolderTest, ::testing::ValuesIn(FolderCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The browser does not offer a folder whose name holds a backslash: the
// answer is refused and the folder stays as it was.
TEST_F(DialogTest, BrowserDoesNotOfferAFolderWithABackslash) {
  std::filesystem::create_directories("back\\slash");
  kxtest::WriteBytes("back\\slash/trains.json", "[]");
  platform::ScriptedUser user;
  user.PressButton(IDC_CHOOSE_FOLDER).AnswerFolderBrowser(Dir() + "/back\\slash").PressExit();
  std::vector<Generation> shown = RunProgram(user);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].folder, "Choose Folder");
  EXPECT_EQ(shown[1].status, NotFound);
  ASSERT_EQ(user.Failures().size(), 1u);
  EXPECT_NE(user.Failures()[0].find("holds a backslash"), std::string::npos) << user.Failures()[0];
}

// "%s\\trains.json" must fit 260 characters with its NUL: a folder of 247
// characters fits, longer ones count as holding no train file, even when a
// file with the cut-off name is there.
class LongFolderTest : public DialogTest, public ::testing::WithParamInterface<int> {};

TEST_P(LongFolderTest, NameThatDoesNotFitCountsAsNotFound) {
  const int length = GetParam();
  std::string folder = Dir();
  while (static_cast<int>(folder.size()) < length) {
    int room = length - static_cast<int>(folder.size()) - 1;
    folder += "/" + std::string(std::min(room, 100), 'd');
  }
  ASSERT_EQ(static_cast<int>(folder.size()), length);
  std::filesystem::create_directories(folder);
  kxtest::WriteBytes(folder + "/trains.json", "[]");
  const std::string full = folder + "\\trains.json";
  std::string cut = full.substr(0, 259);
  kxtest::WriteBytes(folder + "/" + cut.substr(folder.size() + 1), "[]");

  platform::ScriptedUser user;
  user.PressButton(IDC_CHOOSE_FOLDER).AnswerFolderBrowser(folder).PressExit();
  std::vector<Generation> shown = RunProgram(user);

  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].folder, folder);
  EXPECT_EQ(shown[1].status, length <= 247 ? "" : NotFound);
}

INSTANTIATE_TEST_SUITE_P(Lengths, LongFolderTest, ::testing::Values(247, 248, 250));

class ColumnTest : public DialogTest, public ::testing::WithParamInterface<int> {};

TEST_P(ColumnTest, PickedItemBecomesTheSetting) {
  const int column = GetParam();
  platform::ScriptedUser user;
  user.PickItem(ColumnTable[column].comboId, "11").PressExit();
  std::vector<Generation> shown = RunProgram(user);

  ASSERT_EQ(shown.size(), 2u);
  std::vector<std::string> expected = Defaults;
  expected[column] = "11";
  EXPECT_EQ(shown[1].columnTexts, expected);
  for (int other = 0; other < ColumnCount; ++other) EXPECT_STREQ(ColumnSetting(other), expected[other].c_str());
  for (const std::vector<std::string>& list : shown[1].lists) EXPECT_EQ(list, FullList());
  EXPECT_TRUE(user.Failures().empty());
}

INSTANTIATE_TEST_SUITE_P(EachSetting, ColumnTest, ::testing::Range(0, ColumnCount));

TEST_F(DialogTest, TwoSettingsMayShareAColumn) {
  platform::ScriptedUser user;
  user.PickItem(IDC_COL_WAIT, "01").PressExit();
  std::vector<Generation> shown = RunProgram(user);

  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].columnTexts[0], "01");
  EXPECT_EQ(shown[1].columnTexts[2], "01");
  EXPECT_EQ(shown[1].status, "");
}

TEST_F(DialogTest, ChangeWithoutSelectionKeepsTheSetting) {
  platform::ScriptedUser user;
  user.SendCommand(MAKEWPARAM(IDC_COL_WAIT, CBN_SELCHANGE), 0).PressExit();
  std::vector<Generation> shown = RunProgram(user);

  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].columnTexts, Defaults);
  EXPECT_STREQ(AppState.ColumnSettings.ColWait, "03");
}

// Button 1000 is the default button; before a folder is chosen the convert
// command refuses to run and says so.
TEST_F(DialogTest, EnterStartsTheConvertCommand) {
  platform::ScriptedUser user;
  user.PressEnter().PressExit();
  std::vector<Generation> shown = RunProgram(user);

  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].status, "Invalid SCH folder or File");
  EXPECT_EQ(shown[1].statusColor, Red);
  EXPECT_EQ(shown[1].lists[0], FullList());
}

TEST_F(DialogTest, TypingIntoAListFieldIsNoCommand) {
  platform::ScriptedUser user;
  user.TypeText(IDC_COL_WAIT, "07").PressExit();
  std::vector<Generation> shown = RunProgram(user);

  EXPECT_EQ(shown.size(), 1u);
  EXPECT_STREQ(AppState.ColumnSettings.ColWait, "03");
  EXPECT_TRUE(user.Failures().empty());
}

TEST_F(DialogTest, ExitInTheFifthGenerationEndsAll) {
  platform::ScriptedUser user;
  user.PickItem(IDC_COL_TRAINNAME, "02")
      .PickItem(IDC_COL_TYPE, "03")
      .PickItem(IDC_COL_WAIT, "04")
      .PickItem(IDC_COL_NOTES, "05")
      .PressExit()
      // Never acted out when the one Exit unwinds the whole nest.
      .PickItem(IDC_COL_STOCK, "01");
  std::vector<Generation> shown = RunProgram(user);

  ASSERT_EQ(shown.size(), 5u);
  EXPECT_FALSE(user.ScriptDone());
  EXPECT_EQ(shown[4].columnTexts, (std::vector<std::string>{"02", "03", "04", "04", "05", "06", "07", "08", "05"}));
}

// Each command nests one more generation; a long run of them must not fail.
TEST_F(DialogTest, TenThousandCommandsNestAndUnwind) {
  constexpr int Commands = 10000;
  platform::ScriptedUser user;
  for (int i = 0; i < Commands; ++i) user.PickItem(IDC_COL_WAIT, i % 2 == 0 ? "10" : "11");
  user.PressExit().PickItem(IDC_COL_STOCK, "01");
  RunProgramQuietly(user);

  EXPECT_EQ(user.DialogsShown(), Commands + 1);
  EXPECT_TRUE(user.Failures().empty());
  EXPECT_FALSE(user.ScriptDone());  // the one Exit ended every generation
  EXPECT_STREQ(AppState.ColumnSettings.ColWait, "11");
  EXPECT_STREQ(AppState.ColumnSettings.ColStock, "08");
}

struct StatusCase {
  const char* name;
  int isError;
  COLORREF colour;
};

// Names the case in test output.
void PrintTo(const StatusCase& c, std::ostream* out) { *out << c.name; }

class StatusTest : public DialogTest, public ::testing::WithParamInterface<StatusCase> {};

// A command's status shows in the next generation only; the one after shows
// an empty bar in the default colour, whatever StatusIsError still holds.
TEST_P(StatusTest, ShownInExactlyOneGeneration) {
  platform::ScriptedUser user;
  int generation = 0;
  user.OnDialogShown([&generation](HWND) {
    if (++generation == 1) {  // as a command writes it before reopening
      std::snprintf(AppState.StatusText, sizeof AppState.StatusText, "Operation Done");
      AppState.StatusIsError = GetParam().isError;
    }
  });
  user.PickItem(IDC_COL_WAIT, "05").PickItem(IDC_COL_WAIT, "06").PressExit();
  std::vector<Generation> shown = RunProgram(user);

  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].status, "");
  EXPECT_EQ(shown[1].status, "Operation Done");
  EXPECT_EQ(shown[1].statusColor, GetParam().colour);
  EXPECT_EQ(shown[2].status, "");
  EXPECT_EQ(shown[2].statusColor, DefaultColour);
  EXPECT_STREQ(AppState.StatusText, "");
}

INSTANTIATE_TEST_SUITE_P(Kinds, StatusTest,
                         ::testing::Values(StatusCase{"Plain", 0, DefaultColour}, StatusCase{"Error", 1, Red}),
                         [](const auto& info) { return std::string(info.param.name); });

// The dialog stays where the user put it: each generation opens where the
// one before it stood, the first centred on the work area.
TEST_F(DialogTest, FirstGenerationIsCentredOnTheWorkArea) {
  platform::ScriptedUser user;
  // A panel along the top and a dock along the left.
  user.SetScreen(platform::ScreenAreas{{0, 0, 1280, 800}, {64, 32, 1280, 800}});
  user.PressExit();
  std::vector<Generation> shown = RunProgram(user);

  ASSERT_EQ(shown.size(), 1u);
  const RECT& place = shown[0].place;
  const LONG width = place.right - place.left, height = place.bottom - place.top;
  EXPECT_GT(width, 0);
  EXPECT_GT(height, 0);
  EXPECT_EQ(place.left, 64 + (1216 - width) / 2);
  EXPECT_EQ(place.top, 32 + (768 - height) / 2);
}

struct MovedCase {
  const char* name;
  void (*command)(platform::ScriptedUser& user, const std::string& dir);
};

void PrintTo(const MovedCase& c, std::ostream* out) { *out << c.name; }

class MovedDialogTest : public DialogTest, public ::testing::WithParamInterface<MovedCase> {};

TEST_P(MovedDialogTest, NextGenerationOpensWhereTheUserPutIt) {
  std::filesystem::create_directory("sim");
  platform::ScriptedUser user;
  user.MoveDialog(40, 610);
  GetParam().command(user, Dir());
  user.PressExit();
  std::vector<Generation> shown = RunProgram(user);

  ASSERT_EQ(shown.size(), 2u);
  const RECT& first = shown[0].place;
  const RECT& next = shown[1].place;
  EXPECT_EQ(next.left, 40);
  EXPECT_EQ(next.top, 610);
  EXPECT_EQ(next.right - next.left, first.right - first.left);
  EXPECT_EQ(next.bottom - next.top, first.bottom - first.top);
  EXPECT_TRUE(user.Failures().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Commands, MovedDialogTest,
    ::testing::Values(MovedCase{"ChooseFolder",
                                [](platform::ScriptedUser& user, const std::string& dir) {
                                  user.PressButton(IDC_CHOOSE_FOLDER).AnswerFolderBrowser(dir + "/sim");
                                }},
                      MovedCase{"CancelTheFolderBrowser",
                                [](platform::ScriptedUser& user, const std::string&) {
                                  user.PressButton(IDC_CHOOSE_FOLDER).CancelFolderBrowser();
                                }},
                      MovedCase{"PickAColumn", [](platform::ScriptedUser& user,
                                                  const std::string&) { user.PickItem(IDC_COL_STOCK, "11"); }},
                      MovedCase{"ConvertWithoutAFolder", [](platform::ScriptedUser& user,
                                                            const std::string&) { user.PressButton(IDC_CONVERT); }},
                      MovedCase{"EnterKey",
                                [](platform::ScriptedUser& user, const std::string&) { user.PressEnter(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Generations the user does not move open where the last move left the
// dialog, however many there are.
TEST_F(DialogTest, PlaceHoldsUntilTheNextMove) {
  platform::ScriptedUser user;
  user.MoveDialog(300, 200)
      .PickItem(IDC_COL_WAIT, "10")
      .PickItem(IDC_COL_WAIT, "11")
      .PressEnter()
      .MoveDialog(-20, 5)
      .PickItem(IDC_COL_WAIT, "09")
      .PressExit();
  std::vector<Generation> shown = RunProgram(user);

  ASSERT_EQ(shown.size(), 5u);
  const POINT expected[] = {{shown[0].place.left, shown[0].place.top}, {300, 200}, {300, 200}, {300, 200}, {-20, 5}};
  for (std::size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(shown[i].place.left, expected[i].x) << "generation " << i + 1;
    EXPECT_EQ(shown[i].place.top, expected[i].y) << "generation " << i + 1;
  }
  EXPECT_NE(shown[0].place.left, 300);  // the first was centred, not already there
}

TEST_F(DialogTest, RedStatusRepeatsWhileTheFolderIsChosen) {
  std::filesystem::create_directory("empty");
  const std::string folder = Dir() + "/empty";
  platform::ScriptedUser user;
  user.PressButton(IDC_CHOOSE_FOLDER)
      .AnswerFolderBrowser(folder)
      .PressButton(IDC_CHOOSE_FOLDER)
      .AnswerFolderBrowser(folder)
      .PressExit();
  std::vector<Generation> shown = RunProgram(user);

  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[1].status, NotFound);
  EXPECT_EQ(shown[2].status, NotFound);
}

}  // namespace
