// The ANSI code page as the program's manifest sets it: UTF-8, with bytes that
// form no UTF-8 character read as their Windows-1252 characters.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/win32/CodePage.h"
#include "platform/win32/LastError.h"
#include "platform/win32/Resource.h"
#include "tests/platform/AsciiRuns.h"
#include "tests/support/PlatformState.h"

namespace {

std::basic_string<WCHAR> FromAnsi(const std::string& ansi, DWORD flags = 0) {
  const int size = MultiByteToWideChar(CP_ACP, flags, ansi.data(), int(ansi.size()), nullptr, 0);
  std::basic_string<WCHAR> wide(std::size_t(size), '\0');
  if (size > 0) {
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, flags, ansi.data(), int(ansi.size()), wide.data(), size), size);
  }
  return wide;
}

std::string ToAnsi(const std::basic_string<WCHAR>& wide) {
  const int size = WideCharToMultiByte(CP_ACP, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string ansi(std::size_t(size), '\0');
  if (size > 0) {
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, wide.data(), int(wide.size()), ansi.data(), size, nullptr, nullptr), size);
  }
  return ansi;
}

using Utf8CodePageTest = kxtest::PlatformStateTest;

TEST_F(Utf8CodePageTest, TheProgramsManifestMakesItUtf8) {
  EXPECT_EQ(GetACP(), UINT(CP_UTF8));
  platform::ResourceData manifest = platform::FindResourceData(RT_MANIFEST, 1);
  ASSERT_NE(manifest.data, nullptr);
  EXPECT_EQ(platform::ActiveCodePageOf(std::string_view(static_cast<const char*>(manifest.data), manifest.size)),
            UINT(CP_UTF8));
}

struct TextCase {
  const char* label;
  std::string ansi;
  std::basic_string<WCHAR> wide;
  bool utf8;  // the bytes are all UTF-8, so they come back as they were
};

const TextCase kTexts[] = {
    {"Ascii", "IC 12 Veloran", OLESTR("IC 12 Veloran"), true},
    {"Latin", "S\xC3\xA4lmere Z\xC3\xBCrich \xC3\x89tang", OLESTR("S\u00E4lmere Z\u00FCrich \u00C9tang"), true},
    {"Polish", "\xC5\x81\xC3\xB3\x64\xC5\xBA Kaliska", OLESTR("\u0141\u00F3d\u017A Kaliska"), true},
    {"Greek", "\xCE\x98\xCE\xB5\xCF\x83\xCF\x83\xCE\xB1\xCE\xBB\xCE\xBF\xCE\xBD\xCE\xAF\xCE\xBA\xCE\xB7",
     OLESTR("\u0398\u03B5\u03C3\u03C3\u03B1\u03BB\u03BF\u03BD\u03AF\u03BA\u03B7"), true},
    {"Japanese", "\xE6\x9D\xB1\xE4\xBA\xAC\xE9\xA7\x85", OLESTR("\u6771\u4EAC\u99C5"), true},
    {"EmojiIsASurrogatePair", "\xF0\x9F\x9A\x84 Express", OLESTR("\U0001F684 Express"), true},
    {"Windows1252Bytes", "S\xE4lmere \x80 \x92 \x81", OLESTR("S\u00E4lmere \u20AC \u2019 \u0081"), false},
    {"MixedInOneText", "S\xE4lmere S\xC3\xA4lmere", OLESTR("S\u00E4lmere S\u00E4lmere"), false},
    {"StrayContinuationByte", "a\xA9z", OLESTR("a\u00A9z"), false},
    {"CutSequenceAtTheEnd", "a\xE6\x97", OLESTR("a\u00E6\u2014"), false},
    {"CutSequenceBeforeAscii", "\xE6\x97x", OLESTR("\u00E6\u2014x"), false},
    {"OverlongForm", "\xC0\xAF", OLESTR("\u00C0\u00AF"), false},
    {"EncodedSurrogate", "\xED\xA0\x80", OLESTR("\u00ED\u00A0\u20AC"), false},
    {"AboveU10FFFF", "\xF4\x90\x80\x80", OLESTR("\u00F4\u0090\u20AC\u20AC"), false},
    {"EveryByteAbove7F",
     [] {
       std::string bytes;
       for (int b = 0x80; b < 0x100; ++b) bytes += char(b);
       return bytes;
     }(),
     [] {
       // Ascending, no two bytes form a character: each is its 1252 character.
       std::basic_string<WCHAR> wide;
       for (int b = 0x80; b < 0x100; ++b) {
         char byte = char(b);
         WCHAR unit = 0;
         EXPECT_EQ(MultiByteToWideChar(1252, 0, &byte, 1, &unit, 1), 1);
         wide += unit;
       }
       return wide;
     }(),
     false},
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.label; }

class AnsiTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(AnsiTextTest, ReadsAsUtf8OrWindows1252AndWritesUtf8) {
  const TextCase& c = GetParam();
  EXPECT_EQ(FromAnsi(c.ansi), c.wide);
  const std::string back = ToAnsi(c.wide);
  if (c.utf8) {
    EXPECT_EQ(back, c.ansi);
  }
  EXPECT_EQ(FromAnsi(back), c.wide) << "UTF-8 reads back as the same characters";
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, back.data(), int(back.size()), nullptr, 0),
            int(c.wide.size()))
      << "what is written is UTF-8";
  EXPECT_EQ(platform::AnsiToUtf8(c.ansi), back);
}

INSTANTIATE_TEST_SUITE_P(Texts, AnsiTextTest, testing::ValuesIn(kTexts),
                         [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.label); });

TEST_F(Utf8CodePageTest, StrictReadingRefusesBytesThatAreNotUtf8) {
  WCHAR wide[8];
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, "\xC3\xA4", 2, wide, 8), 1);
  SetLastError(0);
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, "S\xE4", 2, wide, 8), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_UNICODE_TRANSLATION));
  // Explicit CP_UTF8 is converted as Windows converts it.
  ASSERT_EQ(MultiByteToWideChar(CP_UTF8, 0, "S\xE4", 2, wide, 8), 2);
  EXPECT_EQ(wide[1], 0xFFFD);
  // MB_PRECOMPOSED belongs to the 1252 code page only, as on Windows.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, "a", 1, wide, 8), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_FLAGS));
}

TEST_F(Utf8CodePageTest, WritingGivesReplacementForALoneSurrogateAndTakesNoDefaultChar) {
  const WCHAR lone[] = {'a', WCHAR(0xDC00), 'b', WCHAR(0xD800)};
  char out[16];
  ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, lone, 4, out, 16, nullptr, nullptr), 8);
  EXPECT_EQ(std::string(out, 8),
            "a\xEF\xBF\xBD"
            "b\xEF\xBF\xBD");
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, WC_ERR_INVALID_CHARS, lone, 4, out, 16, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_UNICODE_TRANSLATION));
  BOOL used = FALSE;
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, OLESTR("a"), 1, out, 16, nullptr, &used), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  const char star = '*';
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, OLESTR("a"), 1, out, 16, &star, nullptr), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

TEST_F(Utf8CodePageTest, BuffersAreCountedInUnitsAndBytes) {
  // Three characters of three bytes: three units, nine bytes.
  const char* text = "\xE6\x9D\xB1\xE4\xBA\xAC\xE9\xA7\x85";
  WCHAR wide[3];
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, text, 9, nullptr, 0), 3);
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, text, 9, wide, 3), 3);
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, text, 9, wide, 2), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0), 4);  // and the NUL
  char bytes[10];
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, wide, 3, nullptr, 0, nullptr, nullptr), 9);
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, wide, 3, bytes, 8, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
  ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, wide, 3, bytes, 9, nullptr, nullptr), 9);
  EXPECT_EQ(std::string(bytes, 9), text);
}

// ASCII, the usual text, takes a shortcut through both conversions; a text
// whose last character is not ASCII starts on it and must end as the decoding
// ends. Buffers exactly the size, larger and one short; nothing beyond the
// text's units or bytes is written.
TEST_F(Utf8CodePageTest, AsciiAndTextsEndingInOtherCharactersConvertExactlyIntoEveryBuffer) {
  const struct {
    const char* ansi;
    std::basic_string<WCHAR> wide;
    const char* written;  // the wide text back in the ANSI code page
  } texts[] = {{"A1001", OLESTR("A1001"), "A1001"},
               {"T00123", OLESTR("T00123"), "T00123"},
               {"Ostbridge 06:40", OLESTR("Ostbridge 06:40"), "Ostbridge 06:40"},
               {"Z\xC3\xA4", OLESTR("Z\u00E4"), "Z\xC3\xA4"},
               {"T0012\xE4", OLESTR("T0012\u00E4"), "T0012\xC3\xA4"}};
  for (const auto& text : texts) {
    SCOPED_TRACE(text.ansi);
    const int bytes = int(std::strlen(text.ansi));
    const int units = int(text.wide.size());
    for (int room : {units, units + 3}) {
      std::basic_string<WCHAR> wide(std::size_t(room) + 1, '#');
      ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, text.ansi, bytes, wide.data(), room), units);
      EXPECT_EQ(wide.substr(0, std::size_t(units)), text.wide);
      EXPECT_EQ(wide.substr(std::size_t(units)), std::basic_string<WCHAR>(std::size_t(room - units) + 1, '#'));
    }
    WCHAR shortWide[16];
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, text.ansi, bytes, shortWide, units - 1), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));

    const int written = int(std::strlen(text.written));
    for (int room : {written, written + 3}) {
      std::string ansi(std::size_t(room) + 1, '#');
      ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, text.wide.data(), units, ansi.data(), room, nullptr, nullptr), written);
      EXPECT_EQ(ansi.substr(0, std::size_t(written)), text.written);
      EXPECT_EQ(ansi.substr(std::size_t(written)), std::string(std::size_t(room - written) + 1, '#'));
    }
    char shortAnsi[16];
    SetLastError(0);
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, text.wide.data(), units, shortAnsi, written - 1, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
  }
}

TEST_F(Utf8CodePageTest, AsciiOfEveryLengthConvertsWithAnotherCharacterInEveryPlace) {
  // Lone bytes that form no character are their 1252 characters.
  kxtest::ExpectEveryPlaceReads({{"\x80", OLESTR("\u20AC")},
                                 {"\xE9", OLESTR("\u00E9")},
                                 {"\xFF", OLESTR("\u00FF")},
                                 {"\xC3\xA9", OLESTR("\u00E9")},
                                 {"\xE6\x97\xA5", OLESTR("\u65E5")},
                                 {"\xF0\x9F\x9A\x86", OLESTR("\U0001F686")}});
  kxtest::ExpectEveryPlaceWrites({{"\xC3\xA9", OLESTR("\u00E9")},
                                  {"\xC2\x80", OLESTR("\u0080")},
                                  {"\xE4\x84\x80", OLESTR("\u4100")},
                                  {"\xEF\xBD\x81", OLESTR("\uFF41")},
                                  {"\xE2\x82\xAC", OLESTR("\u20AC")},
                                  {"\xF0\x9F\x9A\x86", OLESTR("\U0001F686")}});
}

TEST_F(Utf8CodePageTest, CharNextStepsOverWholeCharacters) {
  struct Case {
    const char* text;
    std::vector<int> steps;  // the bytes of each character up to the NUL
  } cases[] = {
      {"ab", {1, 1}},
      {"\xC3\xA4"
       "b",
       {2, 1}},
      {"\xE6\x9D\xB1\xF0\x9F\x9A\x84", {3, 4}},
      {"\xE4"
       "b",
       {1, 1}},                                          // a 1252 byte before ASCII
      {"\xE6\x97", {1, 1}},                              // a sequence cut by the NUL
      {"\xA9\xC0\xAF\xED\xA0\x80", {1, 1, 1, 1, 1, 1}},  // stray, overlong, surrogate
  };
  for (const Case& c : cases) {
    std::vector<int> steps;
    for (const char* p = c.text; *p != '\0';) {
      const char* next = CharNextA(p);
      steps.push_back(int(next - p));
      p = next;
    }
    EXPECT_EQ(steps, c.steps) << c.text;
  }
  const char* empty = "";
  EXPECT_EQ(CharNextA(empty), empty);
}

TEST_F(Utf8CodePageTest, HostNamesStandAsTheyAreAndDrawnTextIsUtf8) {
  EXPECT_EQ(platform::Utf8ToAnsi("\xE6\x97\xA5\xE6\x9C\xAC"), "\xE6\x97\xA5\xE6\x9C\xAC");
  EXPECT_EQ(platform::Utf8ToAnsi("Z\xFCrich"), "Z\xFCrich");  // not UTF-8: bytes kept
  EXPECT_EQ(platform::AnsiToUtf8("Z\xFCrich"), "Z\xC3\xBCrich");
}

}  // namespace
