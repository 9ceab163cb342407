/*
 * Checks, pair by pair, that a UTF-16 member name equals an ASCII one when only letter case
 * differs.
 */
#include "platform/com/MemberName.h"

#include <gtest/gtest.h>

namespace {

struct NameCase {
  const char16_t* name;
  const char* ascii;
  bool equal;
};

// "[" and "{" differ by 0x20, just like "A" and "a", so folding must be limited to letters.
const NameCase kNames[] = {
    {u"Workbooks", "Workbooks", true},   {u"WORKBOOKS", "workbooks", true}, {u"horizontalAlignment", "HorizontalAlignment", true},
    {u"Workbook", "Workbooks", false},   {u"Workbooks", "Workbook", false}, {u"", "", true},
    {u"Item", "", false},                {u"[tem", "{tem", false},          {u"\u00C4", "\xE4", false},
    {nullptr, "Item", false},
};

TEST(MemberName, MatchesIgnoringAsciiCaseOnly) {
  for (const NameCase& c : kNames) EXPECT_EQ(platform::com::MemberNameEquals(c.name, c.ascii), c.equal) << c.ascii;
}

}  // namespace
