#include "platform/win32/Path.h"

#include <gtest/gtest.h>

#include "platform/win32/CrtFile.h"
#include "tests/platform/TempFolderTest.h"
#include "tests/support/PlatformState.h"

namespace {

using PathTest = kxtest::PlatformStateTest;

// A drive letter is dropped whether or not a slash follows, so "D:x" becomes the relative "x".
// Single bytes above 0x7F are read as Windows-1252 and come out as UTF-8: 0x80 becomes E2 82 AC.
TEST_F(PathTest, WindowsPathsBecomePosixPaths) {
  struct Case {
    const char* windows;
    const char* posix;
  } cases[] = {
      {".\\Empty.xlsx", "./Empty.xlsx"},
      {"trains.json", "trains.json"},
      {"Choose Folder\\trains.json", "Choose Folder/trains.json"},
      {"sub\\dir/file.txt", "sub/dir/file.txt"},
      {"D:\\x\\y", "/x/y"},
      {"c:/x/y", "/x/y"},
      {"D:x", "x"},
      {"\\trains.json", "/trains.json"},
      {"/home/user/sim", "/home/user/sim"},
      {"/home/user/sim\\trains.xlsx", "/home/user/sim/trains.xlsx"},
      {"Z\xFCrich\\F\x80", "Z\xC3\xBCrich/F\xE2\x82\xAC"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::PosixPath(c.windows), c.posix) << c.windows;
}

// What the user is told: this system's separator, a doubled one written once.
TEST_F(PathTest, PathsAreShownWithSlashes) {
  struct Case {
    const char* path;
    const char* shown;
  };
  const Case cases[] = {
      {"sim\\trains.xlsx", "sim/trains.xlsx"},
      {"sim/\\trains.xlsx", "sim/trains.xlsx"},
      {".\\trains.json", "./trains.json"},
      {"/home/user/sim\\\\trains.xlsx", "/home/user/sim/trains.xlsx"},
      {"DIR\\trains.xlsx", "DIR/trains.xlsx"},
      {"sim", "sim"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::ShownPath(c.path), c.shown) << c.path;
}

// A relative POSIX path that begins with a letter and a colon would reach the
// file system as another path ("c:sim" as "sim", "x:" and its file in "/"), so
// it cannot be named; elsewhere a colon belongs to a name. What can be named
// reaches the file system as itself.
TEST_F(PathTest, APathThatTheDriveMappingWouldChangeCannotBeNamed) {
  struct Case {
    const char* path;
    bool nameable;
  } cases[] = {
      {"c:sim", false},  {"x:", false},  {"C:/sim", false}, {"Z:.", false}, {"./c:sim", true}, {"/home/u/c:sim", true},
      {"sims/x:", true}, {"sim:", true}, {"1:x", true},     {":x", true},   {"ab:c", true},    {"_:x", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::WindowsNameProblem(c.path) == nullptr, c.nameable) << c.path;
    const std::string file = std::string(c.path) + "\\trains.xlsx";
    EXPECT_EQ(platform::PosixPath(file.c_str()) == std::string(c.path) + "/trains.xlsx", c.nameable) << c.path;
  }
  EXPECT_STREQ(platform::WindowsNameProblem("x:"), "begins with a letter and a colon, which Windows takes for a drive");
}

class PathResolution : public TempFolderTest {};

TEST_F(PathResolution, RelativeWindowsPathsResolveAgainstTheWorkingDirectory) {
  std::filesystem::create_directory("sim");
  kxtest::WriteBytes("sim/trains.json", "[]");
  for (const char* name : {".\\sim\\trains.json", "sim\\trains.json", "sim/trains.json"}) {
    crt::FILE* file = crt::fopen(name, "rb");
    ASSERT_NE(file, nullptr) << name;
    EXPECT_EQ(crt::fgetc(file), '[');
    crt::fclose(file);
  }
  std::string absolute = "C:" + (folder_ / "sim" / "trains.json").string();
  crt::FILE* file = crt::fopen(absolute.c_str(), "rb");
  ASSERT_NE(file, nullptr) << absolute;
  crt::fclose(file);
}

}  // namespace
