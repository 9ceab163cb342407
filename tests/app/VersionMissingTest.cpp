// A program file without a version block: the version text is "?". This test
// program is linked without the program's resources.
#include <gtest/gtest.h>

#include "app/ReadVersion.h"
#include "state/AppState.h"
#include "tests/support/ProcessState.h"

using VersionMissingTest = kxtest::ProcessStateTest;

TEST_F(VersionMissingTest, VersionTextIsQuestionMark) {
  ReadVersion();
  EXPECT_STREQ(AppState.VersionText, "?");
}
