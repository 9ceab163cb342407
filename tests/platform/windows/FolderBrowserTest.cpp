// The program's SHBrowseForFolderA on Windows, answered by the scripted user:
// no browser window is made, and the item is the one the system's browser
// gives for the folder, its full path without a trailing separator.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/headless/ScriptedUser.h"
#include "platform/shell/Shell.h"
#include "tests/support/PlatformState.h"
#include "tests/support/TempFolder.h"

namespace {

BOOL CALLBACK CountWindow(HWND, LPARAM count) {
  ++*reinterpret_cast<int*>(count);
  return TRUE;
}

// A scripted user that counts, when it is asked, the windows of the thread:
// a system's browser would be one of them.
class CountingUser : public platform::ScriptedUser {
 public:
  std::optional<std::string> BrowseForFolder(HWND owner, const std::string& title, UINT flags) override {
    int count = 0;
    EnumThreadWindows(GetCurrentThreadId(), &CountWindow, reinterpret_cast<LPARAM>(&count));
    windowsWhenAsked.push_back(count);
    return ScriptedUser::BrowseForFolder(owner, title, flags);
  }
  std::vector<int> windowsWhenAsked;
};

class FolderBrowserTest : public kxtest::PlatformStateTest {
 protected:
  void SetUp() override {
    PlatformStateTest::SetUp();
    GetCurrentDirectoryA(MAX_PATH, previous_);
    ASSERT_TRUE(SetCurrentDirectoryA(work_.Path().string().c_str()));
    ASSERT_TRUE(CreateDirectoryA("sims", nullptr));
    ASSERT_TRUE(CreateDirectoryA("sims\\veloran", nullptr));
    HANDLE file = CreateFileA("sims\\trains.json", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    platform::SetRenderer(&user_);
    info_.lpszTitle = "Select Simulation folder";
    info_.ulFlags = BIF_NEWDIALOGSTYLE | BIF_EDITBOX;
  }
  void TearDown() override {
    platform::SetRenderer(nullptr);
    SetCurrentDirectoryA(previous_);
  }

  // The working directory's full path and a name in it.
  std::string Full(const std::string& name) const { return work_.Path().string() + "\\" + name; }

  // The path of the item the browser gives, or "no item".
  std::string Browse() {
    PIDLIST_ABSOLUTE item = SHBrowseForFolderA(&info_);
    if (item == nullptr) return "no item";
    char path[MAX_PATH] = "";
    const BOOL ok = SHGetPathFromIDListA(item, path);
    CoTaskMemFree(item);
    return ok ? path : "an item without a path";
  }

  kxtest::TempFolder work_{"kx-browser"};
  char previous_[MAX_PATH] = "";
  CountingUser user_;
  BROWSEINFOA info_{};
};

TEST_F(FolderBrowserTest, AFolderAsTypedIsItsFullPath) {
  for (const std::string& answer :
       std::vector<std::string>{"sims\\veloran", "sims\\veloran\\", ".\\sims\\veloran\\", "sims/veloran/",
                                "sims\\veloran\\\\", "sims\\..\\sims\\veloran", Full("sims\\veloran\\")}) {
    SCOPED_TRACE(answer);
    user_.AnswerFolderBrowser(answer);
    EXPECT_EQ(Browse(), Full("sims\\veloran"));
  }
  EXPECT_TRUE(user_.Failures().empty());
  ASSERT_EQ(user_.BrowserRequests().size(), 7u);
  EXPECT_EQ(user_.BrowserRequests()[0].title, "Select Simulation folder");
  EXPECT_EQ(user_.BrowserRequests()[0].flags, 0x50u);
  EXPECT_EQ(user_.windowsWhenAsked, std::vector<int>(7, 0)) << "a browser window was made";
}

TEST_F(FolderBrowserTest, ADrivesRootKeepsItsSeparator) {
  char root[] = "C:\\";
  root[0] = Full("")[0];
  user_.AnswerFolderBrowser(root);
  EXPECT_EQ(Browse(), root);
}

TEST_F(FolderBrowserTest, TheDisplayNameAndImageAreTheItemsAsTheShellGivesThem) {
  char name[MAX_PATH] = "old";
  info_.pszDisplayName = name;
  info_.iImage = -1;
  user_.AnswerFolderBrowser("sims\\veloran\\");
  EXPECT_EQ(Browse(), Full("sims\\veloran"));
  EXPECT_STREQ(name, "veloran");
  EXPECT_GE(info_.iImage, 0);
}

// The browser offers only folders that exist: anything else gives no item,
// as a cancel does, and the answer is used up.
TEST_F(FolderBrowserTest, NoSuchFolderOrACancelGivesNoItem) {
  for (const std::string answer : {"sims\\nowhere", "sims\\trains.json", "sims\\veloran\" --convert", ""}) {
    SCOPED_TRACE(answer);
    user_.AnswerFolderBrowser(answer);
    EXPECT_EQ(Browse(), "no item");
    EXPECT_TRUE(user_.ScriptDone());
  }
  user_.CancelFolderBrowser();
  EXPECT_EQ(Browse(), "no item");
  EXPECT_EQ(Browse(), "no item") << "the script has run out";
  EXPECT_EQ(user_.BrowserRequests().size(), 6u);
}

// With the program's manifest, names are UTF-8 and come back as they stand.
TEST_F(FolderBrowserTest, NamesOfEveryScriptComeBackAsTheyStand) {
  for (const std::string name :
       {"Z\xC3\xBCrich", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", "my sims", "\xF0\x9F\x9A\x84"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(CreateDirectoryA(name.c_str(), nullptr));
    user_.AnswerFolderBrowser(name + "\\");
    EXPECT_EQ(Browse(), Full(name));
  }
}

}  // namespace
