#include "platform/spreadsheet/CellReference.h"

#include <gtest/gtest.h>
#include "tests/support/PlatformState.h"

namespace platform::spreadsheet {
namespace {

struct ReferenceCase {
  const OLECHAR* text;
  bool valid;
  std::uint32_t row, column;
};
void PrintTo(const ReferenceCase& c, std::ostream* os) {
  for (const OLECHAR* p = c.text; *p; ++p) *os << static_cast<char>(*p);
}

class CellReferenceTest : public kxtest::PlatformStateTest, public ::testing::WithParamInterface<ReferenceCase> {};

TEST_P(CellReferenceTest, Parses) {
  const ReferenceCase& c = GetParam();
  CellPosition position{7, 7};
  ASSERT_EQ(ParseCellReference(std::basic_string_view<OLECHAR>(c.text), position), c.valid);
  if (!c.valid) return;
  EXPECT_EQ(position.row, c.row);
  EXPECT_EQ(position.column, c.column);
  char text[16];
  FormatCellReference(position, text);
  CellPosition again;
  ASSERT_TRUE(ParseCellReference(std::string_view(text), again));
  EXPECT_EQ(again.row, c.row);
  EXPECT_EQ(again.column, c.column);
}

INSTANTIATE_TEST_SUITE_P(
    References, CellReferenceTest,
    ::testing::Values(ReferenceCase{OLESTR("A1"), true, 1, 1}, ReferenceCase{OLESTR("C1234"), true, 1234, 3},
                      ReferenceCase{OLESTR("$C$1234"), true, 1234, 3}, ReferenceCase{OLESTR("k11"), true, 11, 11},
                      ReferenceCase{OLESTR("Z9"), true, 9, 26}, ReferenceCase{OLESTR("AA10"), true, 10, 27},
                      ReferenceCase{OLESTR("XFD1048576"), true, 1048576, 16384},
                      ReferenceCase{OLESTR("XFE1"), false, 0, 0}, ReferenceCase{OLESTR("A1048577"), false, 0, 0},
                      ReferenceCase{OLESTR("A0"), false, 0, 0}, ReferenceCase{OLESTR("A01"), false, 0, 0},
                      ReferenceCase{OLESTR("1A"), false, 0, 0}, ReferenceCase{OLESTR("A"), false, 0, 0},
                      ReferenceCase{OLESTR(""), false, 0, 0}, ReferenceCase{OLESTR("A1:B2"), false, 0, 0},
                      ReferenceCase{OLESTR("A 1"), false, 0, 0}, ReferenceCase{OLESTR("A1 "), false, 0, 0},
                      // One letter and a row, at and past their bounds, and mixed with '$'.
                      ReferenceCase{OLESTR("A1048576"), true, 1048576, 1}, ReferenceCase{OLESTR("a$7"), true, 7, 1},
                      ReferenceCase{OLESTR("A10000000"), false, 0, 0}, ReferenceCase{OLESTR("B1$"), false, 0, 0},
                      ReferenceCase{OLESTR("\u01411"), false, 0, 0}, ReferenceCase{OLESTR("A\u0131"), false, 0, 0}));

using AreaReferenceTest = kxtest::PlatformStateTest;

TEST_F(AreaReferenceTest, TwoCornersInEitherOrderGiveTopLeftAndBottomRight) {
  const struct {
    const OLECHAR* text;
    bool ok;
    CellPosition first, last;
  } cases[] = {
      {OLESTR("A2:A10001"), true, {2, 1}, {10001, 1}},
      {OLESTR("C4:B2"), true, {2, 2}, {4, 3}},
      {OLESTR("B4:C2"), true, {2, 2}, {4, 3}},
      {OLESTR("$a$1:xfd1048576"), true, {1, 1}, {1048576, 16384}},
      {OLESTR("A2:A2"), true, {2, 1}, {2, 1}},
      {OLESTR("A2"), false, {}, {}},
      {OLESTR("A2:"), false, {}, {}},
      {OLESTR(":A2"), false, {}, {}},
      {OLESTR("A2:B0"), false, {}, {}},
      {OLESTR("A1:B2:C3"), false, {}, {}},
      {OLESTR("A1 :B2"), false, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<OLECHAR>::length(c.text)));
    CellPosition first{7, 7}, last{7, 7};
    ASSERT_EQ(ParseAreaReference(c.text, first, last), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(first.row, c.first.row);
    EXPECT_EQ(first.column, c.first.column);
    EXPECT_EQ(last.row, c.last.row);
    EXPECT_EQ(last.column, c.last.column);
  }
}

using CellReferenceFormatTest = kxtest::PlatformStateTest;

TEST_F(CellReferenceFormatTest, WritesLettersThenRow) {
  char text[16];
  EXPECT_EQ(FormatCellReference({1234, 3}, text), 5u);
  EXPECT_STREQ(text, "C1234");
  FormatCellReference({1, 702}, text);
  EXPECT_STREQ(text, "ZZ1");
  FormatCellReference({1, 703}, text);
  EXPECT_STREQ(text, "AAA1");
}

}  // namespace
}  // namespace platform::spreadsheet
