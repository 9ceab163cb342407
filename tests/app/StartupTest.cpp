// Start-up: the run log, the memory failure, and what the first generation shows.
#include <cctype>

#include <gtest/gtest.h>

#include "platform/mfc/Afx.h"
#include "state/AppState.h"
#include "state/ColumnTable.h"
#include "tests/app/ShellHarness.h"
#include "tests/support/Files.h"
#include "traindata/TrainsFile.h"

namespace {

using StartupTest = WorkingDirectoryTest;

constexpr COLORREF DefaultColour = 0xFF000000;  // CLR_DEFAULT

TEST_F(StartupTest, FirstGenerationShowsTheDefaults) {
  kxtest::WriteBytes("trains.json", "{ \"Trains\": [] }\n");
  platform::ScriptedUser user;
  bool isMainWindow = false;
  int combosFound = 0;
  user.OnDialogShown([&](HWND dialog) {
    isMainWindow = AfxGetApp()->m_pMainWnd == CWnd::FromHandle(dialog);
    for (int column = 0; column < ColumnCount; ++column)
      combosFound += AppState.ColumnCombos[column]->m_hWnd == GetDlgItem(dialog, ColumnTable[column].comboId);
  });
  std::vector<Generation> shown = RunProgram(user);

  EXPECT_TRUE(isMainWindow);
  EXPECT_EQ(combosFound, ColumnCount);
  EXPECT_STREQ(AfxGetApp()->m_pszRegistryKey, "Local AppWizard-Generated Applications");

  ASSERT_EQ(shown.size(), 1u);
  const Generation& first = shown[0];
  EXPECT_EQ(first.folder, "Choose Folder");
  EXPECT_EQ(first.version, "2.1.0");
  EXPECT_EQ(first.columnTexts, (std::vector<std::string>{"01", "02", "03", "04", "05", "06", "07", "08", "09"}));
  for (const std::vector<std::string>& list : first.lists) EXPECT_EQ(list, FullList());
  EXPECT_EQ(first.status, "");
  EXPECT_EQ(first.statusColor, DefaultColour);
  EXPECT_TRUE(user.Failures().empty());
}

TEST_F(StartupTest, DeletesTheRunLogOfAnEarlierRun) {
  kxtest::WriteBytes("Kestrix.log", "12:00:00 ERR old\r\n");
  kxtest::WriteBytes("trains.json", "{ \"Trains\": [] }\n");
  platform::ScriptedUser user;
  std::vector<Generation> shown = RunProgram(user);

  EXPECT_EQ(shown.size(), 1u);
  EXPECT_FALSE(Exists("Kestrix.log"));
}

TEST_F(StartupTest, MissingTrainFileStartsWithAnEmptyText) {
  platform::ScriptedUser user;
  std::vector<Generation> shown = RunProgram(user);

  EXPECT_EQ(shown.size(), 1u);
  ASSERT_NE(AppState.TrainsJsonText, nullptr);
  EXPECT_STREQ(AppState.TrainsJsonText, "");
  EXPECT_EQ(AppState.TrainsJsonLength, 0);
  EXPECT_FALSE(Exists("Kestrix.log"));
}

char* FailToAllocate(std::size_t) { return nullptr; }

TEST_F(StartupTest, MemoryFailureLogsOneLineAndShowsNothing) {
  kxtest::WriteBytes("Kestrix.log", "from an earlier run\r\n");
  kxtest::WriteBytes("trains.json", std::string(40, 'x'));
  AllocateTrainsBuffer = FailToAllocate;
  platform::ScriptedUser user;
  std::vector<Generation> shown = RunProgram(user);

  EXPECT_TRUE(shown.empty());
  EXPECT_STREQ(AppState.SimulationFolder, "");  // no default was set
  EXPECT_STREQ(AppState.VersionText, "");       // no version was read
  std::string log = kxtest::ReadBytes("Kestrix.log");
  const std::string tail = " ERR m\xE9moire 40 insuffisante\r\n";
  ASSERT_EQ(log.size(), 8 + tail.size()) << log;
  EXPECT_EQ(log.substr(8), tail);
  for (int i : {0, 1, 3, 4, 6, 7}) EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(log[i]))) << log;
  EXPECT_EQ(log[2], ':');
  EXPECT_EQ(log[5], ':');
}

}  // namespace
