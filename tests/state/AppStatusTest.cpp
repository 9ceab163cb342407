// The status a dialog shows next: its text, error and identity from one row
// of the status table, and the check of a format's arguments.
#include <string>

#include <gtest/gtest.h>

#include "state/AppState.h"
#include "state/AppStatus.h"
#include "tests/support/ProcessState.h"

namespace {

using AppStatusTest = kxtest::ProcessStateTest;

// The check that SetAppStatus makes when it is compiled.
static_assert(status_detail::Takes<>("Operation Done"));
static_assert(status_detail::Takes<int>("larger than %d MB"));
static_assert(status_detail::Takes<int, const char*>("%d spreadsheet %s failed"));
static_assert(status_detail::Takes<int, int, const char*>(StatusSyntaxErrorFormat));
static_assert(!status_detail::Takes<int>("Operation Done"));
static_assert(!status_detail::Takes<>("larger than %d MB"));
static_assert(!status_detail::Takes<const char*>("larger than %d MB"));
static_assert(!status_detail::Takes<int, int>("%d spreadsheet %s failed"));
static_assert(!status_detail::Takes<long>("larger than %d MB"));
static_assert(!status_detail::Takes<int>("%u"));

TEST_F(AppStatusTest, TakesTextErrorAndIdentityFromTheTable) {
  SetAppStatus<StatusId::FailedOperationsFormat>(2, Noun(2, "operation", "operations"));
  EXPECT_STREQ(AppState.StatusText, "Operation Done, but 2 spreadsheet operations failed");
  EXPECT_EQ(AppState.StatusIsError, 1);
  EXPECT_EQ(AppState.StatusKind, StatusId::FailedOperationsFormat);

  SetAppStatus<StatusId::Done>();
  EXPECT_STREQ(AppState.StatusText, "Operation Done");
  EXPECT_EQ(AppState.StatusIsError, 0);
  EXPECT_EQ(AppState.StatusKind, StatusId::Done);

  ClearAppStatus();
  EXPECT_STREQ(AppState.StatusText, "");
  EXPECT_EQ(AppState.StatusIsError, 0);
  EXPECT_EQ(AppState.StatusKind, StatusId::None);
}

// A long reason and a long note are cut at the status's width, never past it.
TEST_F(AppStatusTest, StaysWithinItsWidth) {
  const std::string reason(400, 'r');
  SetAppStatus<StatusId::InvalidTrainsFormat>(reason.c_str());
  EXPECT_EQ(std::string(AppState.StatusText), ("Invalid trains.json: " + reason).substr(0, 259));
  SetAppStatus<StatusId::Done>();
  AddToAppStatus(" (" + std::string(300, 'n') + ")");
  EXPECT_EQ(std::string(AppState.StatusText), ("Operation Done (" + std::string(300, 'n')).substr(0, 259));
  EXPECT_EQ(AppState.StatusKind, StatusId::Done);
}

}  // namespace
