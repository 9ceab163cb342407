// The shell's folder browser, answered and cancelled by the scripted user.
#include <string>

#include <gtest/gtest.h>

#include "platform/com/Com.h"
#include "platform/headless/ScriptedUser.h"
#include "platform/shell/Shell.h"
#include "tests/support/PlatformState.h"

namespace {

class FolderBrowserTest : public kxtest::PlatformStateTest {
 protected:
  void SetUp() override {
    PlatformStateTest::SetUp();
    platform::SetRenderer(&user_);
    info_.lpszTitle = "Select Simulation folder";
    info_.ulFlags = BIF_NEWDIALOGSTYLE | BIF_EDITBOX;
  }
  void TearDown() override { platform::SetRenderer(nullptr); }

  platform::ScriptedUser user_;
  BROWSEINFOA info_{};
};

TEST_F(FolderBrowserTest, AnsweredBrowserGivesTheItemsPath) {
  user_.AnswerFolderBrowser("/sims/Veloran/");
  char name[MAX_PATH] = "";
  info_.pszDisplayName = name;
  PIDLIST_ABSOLUTE item = SHBrowseForFolderA(&info_);
  ASSERT_NE(item, nullptr);
  char path[MAX_PATH] = "old";
  EXPECT_TRUE(SHGetPathFromIDListA(item, path));
  EXPECT_STREQ(path, "/sims/Veloran/");
  EXPECT_STREQ(name, "Veloran");
  CoTaskMemFree(item);
  ASSERT_EQ(user_.BrowserRequests().size(), 1u);
  EXPECT_EQ(user_.BrowserRequests()[0].title, "Select Simulation folder");
  EXPECT_EQ(user_.BrowserRequests()[0].flags, 0x50u);
}

TEST_F(FolderBrowserTest, CancelledOrUnansweredBrowserGivesNoItem) {
  user_.CancelFolderBrowser();
  EXPECT_EQ(SHBrowseForFolderA(&info_), nullptr);
  EXPECT_EQ(SHBrowseForFolderA(&info_), nullptr);  // script run out
  user_.PressButton(1);
  EXPECT_EQ(SHBrowseForFolderA(&info_), nullptr);  // next action is no answer
  EXPECT_EQ(user_.Failures().size(), 1u);
  EXPECT_EQ(user_.BrowserRequests().size(), 3u);
}

TEST_F(FolderBrowserTest, PathThatDoesNotFitOrIsMissingGivesFalseAndAnEmptyText) {
  for (const std::string& answer : {std::string(MAX_PATH, 'a'), std::string()}) {
    SCOPED_TRACE(answer.size());
    user_.AnswerFolderBrowser(answer);
    PIDLIST_ABSOLUTE item = SHBrowseForFolderA(&info_);
    ASSERT_NE(item, nullptr);
    char path[MAX_PATH] = "old";
    EXPECT_FALSE(SHGetPathFromIDListA(item, path));
    EXPECT_STREQ(path, "");
    CoTaskMemFree(item);
  }
  char longest[MAX_PATH];
  user_.AnswerFolderBrowser(std::string(MAX_PATH - 1, 'b'));
  PIDLIST_ABSOLUTE item = SHBrowseForFolderA(&info_);
  EXPECT_TRUE(SHGetPathFromIDListA(item, longest));
  EXPECT_EQ(std::string(longest).size(), std::size_t{MAX_PATH - 1});
  CoTaskMemFree(item);
}

// This program carries the program's manifest: names are UTF-8 and stand as
// they are; a name that the Windows side cannot name is not offered.
TEST_F(FolderBrowserTest, NamesOfEveryScriptAreAnsweredAsTheyStand) {
  for (const std::string answer : {"/sims/Z\xC3\xBCrich", "/sims/\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", "/sims/my sims",
                                   "/sims/\xF0\x9F\x9A\x84"}) {
    SCOPED_TRACE(answer);
    user_.AnswerFolderBrowser(answer);
    PIDLIST_ABSOLUTE item = SHBrowseForFolderA(&info_);
    ASSERT_NE(item, nullptr);
    char path[MAX_PATH] = "";
    EXPECT_TRUE(SHGetPathFromIDListA(item, path));
    EXPECT_EQ(std::string(path), answer);
    CoTaskMemFree(item);
  }
  EXPECT_TRUE(user_.Failures().empty());
}

TEST_F(FolderBrowserTest, AFolderTheWindowsSideCannotNameIsNotOffered) {
  for (const std::string answer : {"/sims/back\\slash", "/sims/Z\xFCrich", "c:sim"}) {
    SCOPED_TRACE(answer);
    user_.AnswerFolderBrowser(answer);
    EXPECT_EQ(SHBrowseForFolderA(&info_), nullptr);
    EXPECT_TRUE(user_.ScriptDone()) << "the answer was taken";
  }
  ASSERT_EQ(user_.Failures().size(), 3u);
  EXPECT_NE(user_.Failures()[0].find("holds a backslash"), std::string::npos) << user_.Failures()[0];
  EXPECT_NE(user_.Failures()[1].find("is not UTF-8 text"), std::string::npos) << user_.Failures()[1];
  EXPECT_NE(user_.Failures()[2].find("takes for a drive"), std::string::npos) << user_.Failures()[2];
}

using OleInitializeTest = kxtest::PlatformStateTest;

TEST_F(OleInitializeTest, InitialisesComOnTheThreadAndBalances) {
  EXPECT_EQ(OleInitialize(nullptr), S_OK);
  EXPECT_EQ(CoInitialize(nullptr), S_FALSE);  // the same apartment
  CoUninitialize();
  OleUninitialize();
  EXPECT_EQ(CoInitialize(nullptr), S_OK);  // nothing left outstanding
  CoUninitialize();
}

}  // namespace
