#include "platform/win32/Time.h"

#include <cctype>
#include <string>

#include <gtest/gtest.h>

#include "platform/win32/LastError.h"
#include "tests/support/PlatformState.h"

namespace {

SYSTEMTIME At(int hour, int minute, int second) {
  SYSTEMTIME t = {};
  t.wYear = 2026;
  t.wMonth = 12;
  t.wDay = 22;
  t.wHour = WORD(hour);
  t.wMinute = WORD(minute);
  t.wSecond = WORD(second);
  return t;
}

using TimeFormatTest = kxtest::PlatformStateTest;

TEST_F(TimeFormatTest, UserDefaultFormatFitsANineCharacterBuffer) {
  SYSTEMTIME t = At(14, 3, 59);
  char buffer[9];
  EXPECT_EQ(GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &t, nullptr, buffer, 9), 9);
  EXPECT_STREQ(buffer, "14:03:59");
  t = At(0, 0, 7);
  EXPECT_EQ(GetTimeFormatA(LOCALE_SYSTEM_DEFAULT, 0, &t, nullptr, buffer, 9), 9);
  EXPECT_STREQ(buffer, "00:00:07");
}

TEST_F(TimeFormatTest, SizeZeroAsksForTheSizeAndASmallBufferFails) {
  SYSTEMTIME t = At(9, 5, 1);
  EXPECT_EQ(GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &t, nullptr, nullptr, 0), 9);
  char buffer[8];
  std::fill(buffer, buffer + 8, 'x');
  SetLastError(0);
  EXPECT_EQ(GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &t, nullptr, buffer, 8), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_STREQ(buffer, "");
}

TEST_F(TimeFormatTest, PicturesAndFlags) {
  struct Case {
    int hour, minute, second;
    const char* format;
    DWORD flags;
    const char* expected;
  } cases[] = {
      {14, 3, 9, "h:mm:ss tt", 0, "2:03:09 PM"},
      {0, 5, 9, "h:m:s t", 0, "12:5:9 A"},
      {12, 0, 0, "hh tt", 0, "12 PM"},
      {14, 3, 9, "HH'h'mm", 0, "14h03"},
      {14, 3, 9, nullptr, TIME_NOSECONDS, "14:03"},
      {14, 3, 9, nullptr, TIME_NOMINUTESORSECONDS, "14"},
      {14, 3, 9, "h:mm tt", TIME_NOTIMEMARKER, "2:03"},
      {14, 3, 9, "h:mm tt", TIME_FORCE24HOURFORMAT, "14:03 PM"},
  };
  for (const Case& c : cases) {
    SYSTEMTIME t = At(c.hour, c.minute, c.second);
    char buffer[32];
    int n = GetTimeFormatA(LOCALE_USER_DEFAULT, c.flags, &t, c.format, buffer, 32);
    EXPECT_EQ(n, int(std::string(c.expected).size()) + 1) << c.expected;
    EXPECT_STREQ(buffer, c.expected);
  }
}

TEST_F(TimeFormatTest, RejectsBadTimesAndUnknownLocales) {
  SYSTEMTIME t = At(24, 0, 0);
  char buffer[16];
  EXPECT_EQ(GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &t, nullptr, buffer, 16), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  t = At(1, 2, 3);
  EXPECT_EQ(GetTimeFormatA(0x040C, 0, &t, nullptr, buffer, 16), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(GetTimeFormatA(LOCALE_USER_DEFAULT, 0x100, &t, nullptr, buffer, 16), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_FLAGS));
}

using LocalTimeTest = kxtest::PlatformStateTest;

TEST_F(LocalTimeTest, IsAValidTimeThatFormats) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  EXPECT_GE(now.wYear, 2024);
  EXPECT_TRUE(now.wMonth >= 1 && now.wMonth <= 12);
  EXPECT_TRUE(now.wDay >= 1 && now.wDay <= 31);
  EXPECT_LE(now.wDayOfWeek, 6);
  EXPECT_LE(now.wMilliseconds, 999);
  char buffer[9];
  ASSERT_EQ(GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &now, nullptr, buffer, 9), 9);
  for (int i : {0, 1, 3, 4, 6, 7}) EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(buffer[i]))) << buffer;
  EXPECT_EQ(buffer[2], ':');
  EXPECT_EQ(buffer[5], ':');
}

}  // namespace
