/*
 * Checks how cell texts are turned into the UTF-8 text of a sheet's XML and back. Each
 * parameterised case has to encode to exactly the given bytes and decode to the original text, so
 * the escapes lose nothing. The decode test covers input the encoder does not produce.
 */
#include "platform/spreadsheet/CellTextCodec.h"

#include <cctype>

#include <gtest/gtest.h>
#include "tests/support/PlatformState.h"

namespace platform::spreadsheet {
namespace {

struct CodecCase {
  const char* label;
  std::basic_string<OLECHAR> text;
  std::string xml;
};
void PrintTo(const CodecCase& c, std::ostream* os) { *os << c.label; }

class CellTextCodecTest : public kxtest::PlatformStateTest, public ::testing::WithParamInterface<CodecCase> {};

TEST_P(CellTextCodecTest, EncodesAndDecodesBack) {
  const CodecCase& c = GetParam();
  EXPECT_EQ(EncodeCellText(c.text), c.xml);
  EXPECT_EQ(DecodeCellText(c.xml), c.text);
}

// Characters that XML cannot carry, or would change, become _xHHHH_. A text that already looks
// like such an escape has its first underscore written as _x005F_; otherwise "_x0041_" would come
// back as "A". An underscore that starts no escape stays as it is.
INSTANTIATE_TEST_SUITE_P(
    Texts, CellTextCodecTest,
    ::testing::Values(CodecCase{"plain", OLESTR("IC 12"), "IC 12"},
                      CodecCase{"umlaut and euro", OLESTR("K\u00f6ln \u20ac"), "K\xc3\xb6ln \xe2\x82\xac"},
                      CodecCase{"control characters", std::basic_string<OLECHAR>(OLESTR("a\u0001b\u001f"), 4),
                                "a_x0001_b_x001F_"},
                      CodecCase{"tab and line feed stay", OLESTR("a\tb\nc"), "a\tb\nc"},
                      CodecCase{"carriage return escaped", OLESTR("a\r\nb"), "a_x000D_\nb"},
                      CodecCase{"literal escape look-alike", OLESTR("_x0041_"), "_x005F_x0041_"},
                      CodecCase{"underscore alone stays", OLESTR("a_b_x"), "a_b_x"},
                      CodecCase{"surrogate pair", OLESTR("\U0001F682"), "\xf0\x9f\x9a\x82"},
                      CodecCase{"lone surrogate", std::basic_string<OLECHAR>(1, OLECHAR(0xD800)), "_xD800_"},
                      CodecCase{"non-character", std::basic_string<OLECHAR>(1, OLECHAR(0xFFFF)), "_xFFFF_"}),
    [](const ::testing::TestParamInfo<CodecCase>& info) {
      // Test names may hold only letters, digits and underscores, so "umlaut and euro" becomes
      // umlaut_and_euro. Labels have to stay distinct after this replacement.
      std::string name;
      for (const char* p = info.param.label; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

using CellTextDecodeTest = kxtest::PlatformStateTest;

TEST_F(CellTextDecodeTest, ReadsLowerCaseEscapesAndInvalidUtf8AsLatin1) {
  EXPECT_EQ(DecodeCellText("_x000d_"), OLESTR("\r"));
  // The literal is split because 'b' is a hex digit and would be read as part of \xff. The byte
  // 0xFF never occurs in UTF-8 and is taken as U+00FF.
  EXPECT_EQ(DecodeCellText("a\xff"
                           "b"),
            OLESTR("a\u00ffb"));
  // Two hex digits are not four, so this is ordinary text.
  EXPECT_EQ(DecodeCellText("_x12_"), OLESTR("_x12_"));
}

}  // namespace
}  // namespace platform::spreadsheet
