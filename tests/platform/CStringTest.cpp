// CString: its own formatting must give what the C library gives.
#include <climits>
#include <cstdio>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/mfc/CString.h"
#include "tests/support/PlatformState.h"

namespace {

// One row of the format table: the same format and arguments run through CString and through
// snprintf, so no expected text is written by hand.
struct FormatCase {
  const char* format;
  std::function<void(CString&)> format_it;
  std::function<std::string()> reference;
};

// Names the case by its format in the test list.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << '"' << c.format << '"'; }

// The arguments are expanded into both lambdas and evaluated when each runs. The lambdas capture
// nothing, so arguments must be constants or namespace-scope objects such as kLongText. Results
// must stay below 512 bytes, or the reference is cut short; the longest here has 304 characters.
#define FORMAT_CASE(fmt, ...)                                 \
  FormatCase {                                                \
    fmt, [](CString& s) { s.Format(fmt, __VA_ARGS__); }, [] { \
      char buffer[512];                                       \
      std::snprintf(buffer, sizeof buffer, fmt, __VA_ARGS__); \
      return std::string(buffer);                             \
    }                                                         \
  }

// Longer than the formatter's own buffer.
const std::string kLongText(300, 'x');

class FormatTest : public kxtest::PlatformStateTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(FormatTest, GivesWhatSnprintfGives) {
  // Starting from older text shows whether Format replaces it completely.
  CString s("previous text that is longer than any result");
  GetParam().format_it(s);
  std::string expected = GetParam().reference();
  EXPECT_EQ(std::string(static_cast<LPCSTR>(s)), expected);
  // The comparison above stops at the first NUL, so the stored length is checked on its own.
  EXPECT_EQ(s.GetLength(), static_cast<int>(expected.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Formats, FormatTest,
    ::testing::Values(  // Plain %c and %d.
        FORMAT_CASE("%c%d", 'A', 2), FORMAT_CASE("F%c%d", 'W', 1234567), FORMAT_CASE("%c%d", 64 + 0, -5),
        FORMAT_CASE("%d.%d.%d", 2, 1, 0), FORMAT_CASE("%d|%d|%d", 9, 10, 99), FORMAT_CASE("%d|%d", INT_MIN, INT_MAX),
        // Flags, widths, precisions, other conversions.
        FORMAT_CASE("%02d", 7), FORMAT_CASE("%02d", 11), FORMAT_CASE("%02d", -3),
        FORMAT_CASE("%05d|%-5d|%5d", 42, 42, -42), FORMAT_CASE("%d %i", INT_MIN, INT_MAX),
        FORMAT_CASE("%u", 4000000000u), FORMAT_CASE("%s %s %s", "14:03:59", "ERR", "m\xE9moire 12 insuffisante\n"),
        FORMAT_CASE("%s\\trains.json", "C:\\Sim"), FORMAT_CASE("%-8s|%8s|", "ab", "cd"), FORMAT_CASE("100%% %d", 1),
        FORMAT_CASE("%-3c|%3c|%c", 'x', 'y', 'z'), FORMAT_CASE("%s|%d", kLongText.c_str(), 100),
        FORMAT_CASE("%x %X", 255, 255), FORMAT_CASE("%.3f", 3.14159), FORMAT_CASE("%5.2s|", "abcdef"),
        FORMAT_CASE("%ld", 123456789L), FORMAT_CASE("%030d", 5), FORMAT_CASE("%d-%x", 5, 255), FORMAT_CASE("%300d", 1)),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

using CStringTest = kxtest::PlatformStateTest;

// Seven characters are formatted first, and no later text exceeds five, so the buffer address must
// stay the same. The last row gives 1000 % 26 = 12, hence 'M' and "M1000".
TEST_F(CStringTest, FormatReusesItsBufferWhenTheTextFits) {
  CString s;
  s.Format("%c%d", 'Z', 100000);
  LPCSTR buffer = s;
  for (int row = 1; row <= 1000; ++row) {
    s.Format("%c%d", 'A' + row % 26, row);
    ASSERT_EQ(static_cast<LPCSTR>(s), buffer);
  }
  EXPECT_STREQ(s, "M1000");
}

// The arguments point into the buffer being replaced, so the result must not overwrite them before
// they are read. With "x%s" the text moves one place right, which a direct in-place write would
// corrupt.
TEST_F(CStringTest, FormatMayUseItsOwnTextAsAnArgument) {
  CString s("abc");
  s.Format("%s-%s", static_cast<LPCSTR>(s), static_cast<LPCSTR>(s));
  EXPECT_STREQ(s, "abc-abc");
  s.Format("%x:%s", 10, static_cast<LPCSTR>(s));
  EXPECT_STREQ(s, "a:abc-abc");
  s.Format("x%s", static_cast<LPCSTR>(s));
  EXPECT_STREQ(s, "xa:abc-abc");
}

TEST_F(CStringTest, GetBufferAndReleaseBuffer) {
  CString s("ab");
  LPSTR buffer = s.GetBuffer(10);
  EXPECT_STREQ(buffer, "ab");
  // GetBuffer(10) must leave room for ten characters plus the terminator, hence 11.
  std::snprintf(buffer, 11, "%s", "0123456789");
  s.ReleaseBuffer();
  EXPECT_EQ(s.GetLength(), 10);
  // Asking for 0 must keep the existing text; releasing with 3 then cuts "0123456789" to "012".
  s.GetBuffer(0);
  s.ReleaseBuffer(3);
  EXPECT_STREQ(s, "012");
  CString empty;
  // Even an empty string must hand out a writable terminator.
  empty.GetBuffer(0)[0] = '\0';
  empty.ReleaseBuffer();
  EXPECT_TRUE(empty.IsEmpty());
}

TEST_F(CStringTest, AssignmentCopyMoveAndComparison) {
  CString a("Choose Folder");
  CString b = a;
  // Changing the copy must leave the source as it was.
  b = "01";
  EXPECT_TRUE(a == "Choose Folder");
  EXPECT_TRUE("01" == b);
  EXPECT_FALSE(a == b);
  CString c(std::move(a));
  EXPECT_TRUE(c == CString("Choose Folder"));
  EXPECT_LT(b.Compare("02"), 0);
  a = static_cast<LPCSTR>(nullptr);
  EXPECT_TRUE(a.IsEmpty());
  // "Choose " has seven characters, so the source pointer lies inside the string being assigned.
  c = static_cast<LPCSTR>(c) + 7;  // from its own text
  EXPECT_STREQ(c, "Folder");
  c.Empty();
  EXPECT_EQ(c.GetLength(), 0);
  EXPECT_STREQ(c, "");
}

}  // namespace
