// Texts as a terminal line shows them: what would steer the terminal or break
// the line is an escape, everything else stands as it is.
#include "sheet/VisibleText.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/ProcessState.h"

namespace {

using VisibleTextTest = kxtest::ProcessStateTest;

TEST_F(VisibleTextTest, EscapesWhatSteersTheTerminalAndNothingElse) {
  const struct {
    const char* text;
    const char* shown;
  } cases[] = {
      {"", ""},
      {"IC12 Saltmere", "IC12 Saltmere"},
      {"a\\b", "a\\\\b"},
      {"line\r\nnext\tcolumn", "line\\r\\nnext\\tcolumn"},
      // A window title, a bell, a cursor move and a line erase.
      {"\x1B]0;owned\x07\x1B[2A\x1B[2K", "\\u001B]0;owned\\u0007\\u001B[2A\\u001B[2K"},
      {"\x01\x1F\x7F", "\\u0001\\u001F\\u007F"},
      // C1 controls (CSI, NEL) in UTF-8, the line and paragraph separators, the direction marks.
      {"\xC2\x9B"
       "2J\xC2\x85",
       "\\u009B2J\\u0085"},
      {"\xE2\x80\xA8\xE2\x80\xA9", "\\u2028\\u2029"},
      {"\xE2\x80\xAE"
       "abc\xE2\x81\xA6"
       "d\xE2\x81\xA9\xE2\x80\x8F",
       "\\u202Eabc\\u2066d\\u2069\\u200F"},
      // Letters of every script, a no-break space and quotation marks stand as they are.
      {"\xC5\x81\xC3\xB3\x64\xC5\xBA \xF0\x9F\x9A\x84 \xE2\x82\xAC\xC2\xA0\"q\"",
       "\xC5\x81\xC3\xB3\x64\xC5\xBA \xF0\x9F\x9A\x84 \xE2\x82\xAC\xC2\xA0\"q\""},
  };
  for (const auto& c : cases) EXPECT_EQ(VisibleText(c.text), c.shown) << c.text;
}

TEST_F(VisibleTextTest, EscapesTheQuotationMarkItIsGiven) {
  EXPECT_EQ(VisibleText("say \"hi\" \\", '"'), "say \\\"hi\\\" \\\\");
  EXPECT_EQ(VisibleText("say \"hi\"", '\''), "say \"hi\"");
  EXPECT_EQ(VisibleText("it's", '\''), "it\\'s");
}

// With the stand-in's code page, bytes that are not UTF-8 are their
// Windows-1252 characters, as the workbook holds them; the five that 1252
// leaves undefined are C1 controls there.
TEST_F(VisibleTextTest, BytesThatAreNotUtf8ShowAsTheirCharacters) {
  EXPECT_EQ(VisibleText("S\xE4lmere \x80 \x9B \x81\x9D"), "S\xC3\xA4lmere \xE2\x82\xAC \xE2\x80\xBA \\u0081\\u009D");
}

}  // namespace
