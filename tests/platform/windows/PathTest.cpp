// Paths as the program shows them to a Windows user.
#include "platform/win32/Path.h"

#include <gtest/gtest.h>

#include "tests/support/PlatformState.h"

namespace {

using PathTest = kxtest::PlatformStateTest;

// Backslashes, a doubled separator written once, but a UNC path's two first.
TEST_F(PathTest, PathsAreShownWithBackslashes) {
  struct Case {
    const char* path;
    const char* shown;
  };
  const Case cases[] = {
      {"sim/trains.xlsx", "sim\\trains.xlsx"},
      {"sim\\\\trains.xlsx", "sim\\trains.xlsx"},
      {"sim\\/trains.xlsx", "sim\\trains.xlsx"},
      {".\\trains.json", ".\\trains.json"},
      {"C:\\Sims\\\\trains.xlsx", "C:\\Sims\\trains.xlsx"},
      {"C:/Sims/veloran", "C:\\Sims\\veloran"},
      {"\\\\server\\share\\\\trains.xlsx", "\\\\server\\share\\trains.xlsx"},
      {"//server/share/trains.xlsx", "\\\\server\\share\\trains.xlsx"},
      {"sim", "sim"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::ShownPath(c.path), c.shown) << c.path;
}

}  // namespace
