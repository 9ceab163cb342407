#include "platform/win32/FileApi.h"

#include <sys/stat.h>

#include <cstddef>
#include <filesystem>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "platform/win32/LastError.h"
#include "tests/platform/TempFolder.h"
#include "tests/support/PlatformState.h"

namespace {

static_assert(sizeof(FILETIME) == 8);
static_assert(offsetof(WIN32_FIND_DATAA, nFileSizeHigh) == 28);
static_assert(offsetof(WIN32_FIND_DATAA, cFileName) == 44);
static_assert(offsetof(WIN32_FIND_DATAA, cAlternateFileName) == 304);
static_assert(sizeof(WIN32_FIND_DATAA) == 320);

class FileApi : public TempFolderTest {};

TEST_F(FileApi, CopyReplacesAnExistingTargetAndLeavesNoTemporaryFile) {
  std::filesystem::create_directory("sim");
  Write("Empty.xlsx", "template");
  Write("sim/trains.xlsx", "an older workbook, longer than the template");
  ASSERT_TRUE(CopyFileA(".\\Empty.xlsx", "sim\\trains.xlsx", FALSE));
  EXPECT_EQ(Read("sim/trains.xlsx"), "template");
  EXPECT_EQ(CountEntries("sim"), 1);
  EXPECT_EQ(Read("Empty.xlsx"), "template");
}

TEST_F(FileApi, CopyKeepsTheSourcesLastWriteTime) {
  Write("a", "x");
  auto when = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 30);
  std::filesystem::last_write_time("a", when);
  ASSERT_TRUE(CopyFileA("a", "b", FALSE));
  EXPECT_EQ(std::filesystem::last_write_time("b"), when);
}

TEST_F(FileApi, CopyFailuresLeaveTheTargetAsItWas) {
  Write("Empty.xlsx", "template");
  Write("plain", "not a folder");
  Write("readonly.xlsx", "kept");
  ::chmod("readonly.xlsx", 0444);
  Write("existing.xlsx", "kept");
  std::filesystem::create_directory("folder");
  struct Case {
    const char* source;
    const char* target;
    BOOL failIfExists;
    DWORD error;
  } cases[] = {
      {"missing.xlsx", "out.xlsx", FALSE, ERROR_FILE_NOT_FOUND},
      {"nofolder\\Empty.xlsx", "out.xlsx", FALSE, ERROR_PATH_NOT_FOUND},
      {"folder", "out.xlsx", FALSE, ERROR_ACCESS_DENIED},
      {"Empty.xlsx", "nofolder\\trains.xlsx", FALSE, ERROR_PATH_NOT_FOUND},
      {"Empty.xlsx", "plain\\trains.xlsx", FALSE, ERROR_PATH_NOT_FOUND},
      {"Empty.xlsx", "folder", FALSE, ERROR_ACCESS_DENIED},
      {"Empty.xlsx", "readonly.xlsx", FALSE, ERROR_ACCESS_DENIED},
      {"Empty.xlsx", "existing.xlsx", TRUE, ERROR_FILE_EXISTS},
  };
  int entries = CountEntries(".");
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_FALSE(CopyFileA(c.source, c.target, c.failIfExists)) << c.source << " -> " << c.target;
    EXPECT_EQ(GetLastError(), c.error) << c.source << " -> " << c.target;
  }
  EXPECT_EQ(CountEntries("."), entries);
  EXPECT_EQ(CountEntries("folder"), 0);
  EXPECT_EQ(Read("readonly.xlsx"), "kept");
  EXPECT_EQ(Read("existing.xlsx"), "kept");
  EXPECT_EQ(Read("plain"), "not a folder");
}

TEST_F(FileApi, CopyWithFailIfExistsCreatesANewTarget) {
  Write("a", "x");
  ASSERT_TRUE(CopyFileA("a", "b", TRUE));
  EXPECT_EQ(Read("b"), "x");
  EXPECT_EQ(CountEntries("."), 2);
}

TEST_F(FileApi, FindFirstFileFindsANameWithoutRegardToCase) {
  std::filesystem::create_directory("sim");
  Write("sim/trains.json", "12345");
  WIN32_FIND_DATAA data;
  for (const char* pattern : {"sim\\trains.json", ".\\sim\\TRAINS.JSON", "sim/Trains.Json"}) {
    HANDLE find = FindFirstFileA(pattern, &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE) << pattern;
    EXPECT_STREQ(data.cFileName, "trains.json");
    EXPECT_STREQ(data.cAlternateFileName, "");
    EXPECT_EQ(data.nFileSizeLow, 5u);
    EXPECT_EQ(data.nFileSizeHigh, 0u);
    EXPECT_EQ(data.dwFileAttributes, DWORD(FILE_ATTRIBUTE_ARCHIVE));
    EXPECT_NE(data.ftLastWriteTime.dwHighDateTime, 0u);
    EXPECT_TRUE(FindClose(find));
  }
}

TEST_F(FileApi, FindFirstFileWildcardsListEveryMatch) {
  Write("a.json", "");
  Write("B.JSON", "");
  Write("c.txt", "");
  Write("noext", "");
  std::filesystem::create_directory("dir.json");
  struct Case {
    const char* pattern;
    std::set<std::string> names;
  } cases[] = {
      {"*.json", {"a.json", "B.JSON", "dir.json"}},
      {"?.txt", {"c.txt"}},
      {"no*.*", {"noext"}},
      {"*", {".", "..", "a.json", "B.JSON", "c.txt", "noext", "dir.json"}},
  };
  for (const Case& c : cases) {
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(c.pattern, &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE) << c.pattern;
    std::set<std::string> names;
    do {
      names.insert(data.cFileName);
      if (std::string(data.cFileName) == "dir.json") {
        EXPECT_EQ(data.dwFileAttributes, DWORD(FILE_ATTRIBUTE_DIRECTORY));
      }
    } while (FindNextFileA(find, &data));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_MORE_FILES));
    EXPECT_EQ(names, c.names) << c.pattern;
    FindClose(find);
  }
}

TEST_F(FileApi, FindFirstFileReportsWhatIsMissing) {
  struct Case {
    const char* pattern;
    DWORD error;
  } cases[] = {
      {"trains.json", ERROR_FILE_NOT_FOUND},
      {"Choose Folder\\trains.json", ERROR_PATH_NOT_FOUND},
      {".\\", ERROR_FILE_NOT_FOUND},
  };
  for (const Case& c : cases) {
    WIN32_FIND_DATAA data;
    SetLastError(0);
    EXPECT_EQ(FindFirstFileA(c.pattern, &data), INVALID_HANDLE_VALUE) << c.pattern;
    EXPECT_EQ(GetLastError(), c.error) << c.pattern;
  }
  int notAHandle = 0;
  EXPECT_FALSE(FindClose(&notAHandle));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
}

TEST_F(FileApi, DeleteFile) {
  Write("x", "");
  EXPECT_TRUE(DeleteFileA(".\\x"));
  EXPECT_FALSE(std::filesystem::exists("x"));
  EXPECT_FALSE(DeleteFileA(".\\x"));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(DeleteFileA("nofolder\\x"));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
}

using LastErrorTest = kxtest::PlatformStateTest;

TEST_F(LastErrorTest, IsKeptPerThread) {
  SetLastError(ERROR_FILE_EXISTS);
  DWORD seenByOther = 1;
  std::thread([&] {
    seenByOther = GetLastError();
    SetLastError(ERROR_ACCESS_DENIED);
  }).join();
  EXPECT_EQ(seenByOther, DWORD(ERROR_SUCCESS));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_EXISTS));
}

}  // namespace
