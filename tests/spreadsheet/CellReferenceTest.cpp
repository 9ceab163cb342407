#include "platform/spreadsheet/CellReference.h"

#include <gtest/gtest.h>
#include "tests/support/PlatformState.h"

namespace platform::spreadsheet {
namespace {

struct ReferenceCase {
  const char16_t* text;
  bool valid;
  std::uint32_t row, column;
};
void PrintTo(const ReferenceCase& c, std::ostream* os) {
  for (const char16_t* p = c.text; *p; ++p) *os << static_cast<char>(*p);
}

class CellReferenceTest : public kxtest::PlatformStateTest, public ::testing::WithParamInterface<ReferenceCase> {};

TEST_P(CellReferenceTest, Parses) {
  const ReferenceCase& c = GetParam();
  CellPosition position{7, 7};
  ASSERT_EQ(ParseCellReference(std::u16string_view(c.text), position), c.valid);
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

INSTANTIATE_TEST_SUITE_P(References, CellReferenceTest,
                         ::testing::Values(ReferenceCase{u"A1", true, 1, 1}, ReferenceCase{u"C1234", true, 1234, 3},
                                           ReferenceCase{u"$C$1234", true, 1234, 3},
                                           ReferenceCase{u"k11", true, 11, 11}, ReferenceCase{u"Z9", true, 9, 26},
                                           ReferenceCase{u"AA10", true, 10, 27},
                                           ReferenceCase{u"XFD1048576", true, 1048576, 16384},
                                           ReferenceCase{u"XFE1", false, 0, 0}, ReferenceCase{u"A1048577", false, 0, 0},
                                           ReferenceCase{u"A0", false, 0, 0}, ReferenceCase{u"A01", false, 0, 0},
                                           ReferenceCase{u"1A", false, 0, 0}, ReferenceCase{u"A", false, 0, 0},
                                           ReferenceCase{u"", false, 0, 0}, ReferenceCase{u"A1:B2", false, 0, 0},
                                           ReferenceCase{u"A 1", false, 0, 0}, ReferenceCase{u"A1 ", false, 0, 0}));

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
