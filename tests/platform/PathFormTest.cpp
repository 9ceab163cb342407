// Path texts that Windows would not read as the folder they spell.
#include "platform/win32/PathForm.h"

#include <gtest/gtest.h>

#include "tests/support/PlatformState.h"

namespace {

using PathFormTest = kxtest::PlatformStateTest;

constexpr const char* kEnding =
    "has a name ending in a dot or a space, which Windows drops: \"sim.\" names the folder \"sim\"";
constexpr const char* kPrefix =
    "begins with \\\\?\\ or \\\\.\\, which the folder browser cannot select: "
    "name the folder from its drive or share, as C:\\... or \\\\server\\share\\...";

TEST_F(PathFormTest, NamesEndingInADotOrASpaceAndLiteralPathsAreRefused) {
  struct Case {
    const char* path;
    const char* problem;  // nullptr: taken
  } cases[] = {
      {"C:\\Sims\\veloran", nullptr},
      {"sim", nullptr},
      {"", nullptr},
      {"C:\\Sims\\veloran\\", nullptr},
      {"C:\\Sims\\.\\veloran\\..\\veloran", nullptr},
      {".", nullptr},
      {"..", nullptr},
      {"/home/u/sims/v1.2/route", nullptr},
      {"\\\\server\\share\\sim", nullptr},
      {"C:\\My Sims\\veloran", nullptr},
      {"sim.", kEnding},
      {"sim ", kEnding},
      {"sim...", kEnding},
      {"sim. .", kEnding},
      {"C:\\Sims\\veloran.\\", kEnding},
      {"C:\\Sims.\\veloran", kEnding},
      {"C:\\Sims \\veloran", kEnding},
      {"/home/u/sim./x", kEnding},
      {"...", kEnding},
      {"\\\\?\\C:\\Sims\\veloran", kPrefix},
      {"\\\\.\\C:\\Sims\\veloran", kPrefix},
      {"//?/C:/Sims", kPrefix},
      {"\\\\?\\UNC\\server\\share", kPrefix},
      {"\\\\?", nullptr},
      {"\\\\?x\\C:", nullptr},
  };
  for (const Case& c : cases) {
    const char* problem = platform::PathFormProblem(c.path);
    if (c.problem == nullptr)
      EXPECT_EQ(problem, nullptr) << "'" << c.path << "': " << (problem != nullptr ? problem : "");
    else
      EXPECT_STREQ(problem, c.problem) << "'" << c.path << "'";
  }
}

}  // namespace
