// File and folder names with UTF-8 as the ANSI code page: they reach the file
// system as they stand, and come back from it as they are.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/win32/FileApi.h"
#include "platform/win32/Path.h"
#include "tests/platform/TempFolderTest.h"
#include "tests/support/PlatformState.h"

namespace {

using Utf8NamesTest = kxtest::PlatformStateTest;

TEST_F(Utf8NamesTest, WindowsPathsKeepTheirBytes) {
  struct Case {
    const char* windows;
    const char* posix;
  } cases[] = {
      {"Z\xC3\xBCrich\\trains.json", "Z\xC3\xBCrich/trains.json"},
      {"C:\\sims\\\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\\trains.xlsx",
       "/sims/\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E/trains.xlsx"},
      {"/home/u/my sims/\xC5\x81\xC3\xB3\x64\xC5\xBA", "/home/u/my sims/\xC5\x81\xC3\xB3\x64\xC5\xBA"},
      {"Z\xFCrich", "Z\xFCrich"},  // not UTF-8: still byte for byte
  };
  for (const Case& c : cases) EXPECT_EQ(platform::PosixPath(c.windows), c.posix) << c.windows;
}

// And names that Windows reads as others (PathFormTest).
TEST_F(Utf8NamesTest, BackslashesAndBytesThatAreNotUtf8CannotBeNamed) {
  struct Case {
    const char* path;
    bool nameable;
  } cases[] = {
      {"/home/u/Z\xC3\xBCrich", true},
      {"/home/u/\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", true},
      {"/home/u/my sims", true},
      {"relative/\xF0\x9F\x9A\x84", true},
      {"", true},
      {"/home/u/back\\slash", false},
      {"\\", false},
      {"/home/u/Z\xFCrich", false},
      {"/home/u/cut\xE6\x97", false},
      {"/home/u/Z\xC3\xBCrich.", false},
  };
  for (const Case& c : cases) {
    const char* problem = platform::WindowsNameProblem(c.path);
    EXPECT_EQ(problem == nullptr, c.nameable) << c.path;
  }
  EXPECT_STREQ(platform::WindowsNameProblem("a\\b"), "holds a backslash, which Windows takes for a folder separator");
  EXPECT_STREQ(platform::WindowsNameProblem("a\xFC"), "is not UTF-8 text");
}

class Utf8FileNames : public TempFolderTest {};

TEST_F(Utf8FileNames, FilesInFoldersOfEveryScriptAreFoundCopiedAndListed) {
  const std::string folders[] = {
      "Z\xC3\xBCrich", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", "my sims",
      "\xCE\x98\xCE\xB5\xCF\x83\xCF\x83\xCE\xB1\xCE\xBB\xCE\xBF\xCE\xBD\xCE\xAF\xCE\xBA\xCE\xB7"};
  kxtest::WriteBytes("Empty.xlsx", "template");
  for (const std::string& folder : folders) {
    SCOPED_TRACE(folder);
    std::filesystem::create_directory(folder);
    kxtest::WriteBytes(folder + "/trains.json", "[]");
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((folder + "\\trains.json").c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    FindClose(find);
    ASSERT_TRUE(CopyFileA(".\\Empty.xlsx", (folder + "\\trains.xlsx").c_str(), FALSE));
    EXPECT_EQ(kxtest::ReadBytes(folder + "/trains.xlsx"), "template");
  }
  std::set<std::string> listed;
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA("*", &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  do listed.insert(data.cFileName);
  while (FindNextFileA(find, &data));
  FindClose(find);
  for (const std::string& folder : folders) EXPECT_EQ(listed.count(folder), 1u) << folder;
}

TEST_F(Utf8FileNames, CaseIsFoldedInUtf8NamesToo) {
  kxtest::WriteBytes(
      "\xC3\x9C"
      "bersicht.json",
      "");  // "Übersicht"
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA(
      "\xC3\xBC"
      "BERSICHT.JSON",
      &data);  // "üBERSICHT"
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  EXPECT_STREQ(data.cFileName,
               "\xC3\x9C"
               "bersicht.json");
  FindClose(find);
}

}  // namespace
