/*
 * Checks the conversions between byte text and UTF-16 under Windows-1252 and UTF-8, and the lookup
 * that derives the ANSI code page from a manifest. The tests start with single bytes, go on to
 * whole strings, size queries and short buffers, and then cover bad arguments and the string
 * helpers. Conversions report failure by returning 0 and leaving the reason in the last error, so
 * a test that expects failure reads GetLastError straight after the call. The tests share Widen
 * and a fixture that handles platform state.
 */
#include "platform/win32/CodePage.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/win32/LastError.h"
#include "tests/platform/AsciiRuns.h"
#include "tests/support/PlatformState.h"

namespace {

// The count must be exactly 1, since a byte of this code page is one UTF-16 unit. The check is not
// fatal: if the call fails, the caller gets whatever is in out, which starts at 0.
WCHAR Widen(unsigned char byte) {
  char in = char(byte);
  WCHAR out = 0;
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, &in, 1, &out, 1), 1);
  return out;
}

using CodePageTest = kxtest::PlatformStateTest;

TEST_F(CodePageTest, EveryByteRoundTripsThroughUtf16) {
  for (int b = 0; b < 256; ++b) {
    WCHAR wide = Widen(static_cast<unsigned char>(b));
    char back = 0;
    // Starts as TRUE so that the check below passes only if the call itself writes FALSE.
    BOOL usedDefault = TRUE;
    ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, &wide, 1, &back, 1, nullptr, &usedDefault), 1) << b;
    EXPECT_EQ(static_cast<unsigned char>(back), b);
    EXPECT_FALSE(usedDefault) << b;
  }
}

TEST_F(CodePageTest, MapsBytesAsWindows1252) {
  // Bytes from 0x80 to 0x9F are where 1252 departs from Latin-1: 0x80 becomes U+20AC. The bytes
  // 0x81, 0x8D, 0x8F, 0x90 and 0x9D have no character of their own and map to the control of the
  // same number. From 0xA0 up, byte and unit are equal again.
  struct Case {
    unsigned char byte;
    WCHAR wide;
  } cases[] = {
      {0x41, 'A'},    {0x80, 0x20AC}, {0x81, 0x0081}, {0x8A, 0x0160}, {0x8D, 0x008D}, {0x8F, 0x008F}, {0x90, 0x0090},
      {0x92, 0x2019}, {0x99, 0x2122}, {0x9D, 0x009D}, {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xE9, 0x00E9}, {0xFF, 0x00FF},
  };
  for (const Case& c : cases) EXPECT_EQ(Widen(c.byte), c.wide) << int(c.byte);
}

TEST_F(CodePageTest, NulTerminatedInputCountsTheNulAndSizeQueryWritesNothing) {
  const char* text = "m\xE9moire";
  // Length -1 means the text runs to its NUL, which is converted and counted: seven characters
  // plus the NUL give 8. A buffer size of 0 asks for the needed size, so a null buffer is allowed.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0), 8);
  WCHAR wide[8];
  ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, text, -1, wide, 8), 8);
  EXPECT_EQ(std::basic_string<WCHAR>(wide), OLESTR("m\u00E9moire"));
  char narrow[8] = {};
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, wide, -1, nullptr, 0, nullptr, nullptr), 8);
  ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, wide, -1, narrow, 8, nullptr, nullptr), 8);
  EXPECT_STREQ(narrow, text);
}

TEST_F(CodePageTest, TooSmallBufferFails) {
  WCHAR wide[3];
  // Cleared first so that an error left by an earlier call cannot satisfy the check below.
  SetLastError(0);
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abcd", 4, wide, 3), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
  char narrow[2];
  SetLastError(0);
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, OLESTR("abc"), 3, narrow, 2, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
}

TEST_F(CodePageTest, UnmappableCharactersBecomeTheDefaultChar) {
  char out[8] = {};
  BOOL usedDefault = FALSE;
  // U+0100 is not in 1252; a surrogate pair (U+1F686) is one character.
  const WCHAR text[] = OLESTR("A\u0100B\U0001F686C");
  // The six units are A, U+0100, B, the two halves of the pair, and C. The pair yields a single
  // '?', hence 5 bytes. The length is explicit, so no NUL is written or counted.
  ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, text, 6, out, 8, nullptr, &usedDefault), 5);
  EXPECT_EQ(std::string(out, 5), "A?B?C");
  EXPECT_TRUE(usedDefault);
  const char star = '*';
  // Two units cover just A and U+0100. The caller's default character replaces '?', and the
  // used-default pointer may be null.
  ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, text, 2, out, 8, &star, nullptr), 2);
  EXPECT_EQ(std::string(out, 2), "A*");
}

TEST_F(CodePageTest, APairCountsAsOneByteInSizeQueriesAndTightBuffers) {
  const WCHAR text[] = OLESTR("A\U0001F686");  // three units, two characters
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, text, 3, nullptr, 0, nullptr, nullptr), 2);
  char out[2] = {};
  BOOL usedDefault = FALSE;
  // The buffer holds exactly the 2 bytes the size query promised. Reserving a byte for each of the
  // three units would make this call fail for lack of room.
  ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, text, 3, out, 2, nullptr, &usedDefault), 2);
  EXPECT_EQ(std::string(out, 2), "A?");
  EXPECT_TRUE(usedDefault);
}

TEST_F(CodePageTest, BadArgumentsFailWithTheirError) {
  WCHAR wide[4];
  char narrow[4];
  const struct Case {
    const char* what;
    // The lambdas capture nothing, so they convert to plain function pointers. Each receives both
    // buffers and uses the one its direction needs, or neither.
    int (*call)(WCHAR* wide, char* narrow);
    DWORD error;
  } cases[] = {
      {"to UTF-16 from code page 437", [](WCHAR* w, char*) { return MultiByteToWideChar(437, 0, "a", 1, w, 4); },
       ERROR_INVALID_PARAMETER},
      {"to UTF-16 without text", [](WCHAR* w, char*) { return MultiByteToWideChar(CP_ACP, 0, nullptr, 1, w, 4); },
       ERROR_INVALID_PARAMETER},
      {"to UTF-16 from an empty text", [](WCHAR* w, char*) { return MultiByteToWideChar(CP_ACP, 0, "a", 0, w, 4); },
       ERROR_INVALID_PARAMETER},
      {"to UTF-16 from 1252 with a UTF-8 flag",
       [](WCHAR* w, char*) { return MultiByteToWideChar(CP_ACP, 0x4, "a", 1, w, 4); }, ERROR_INVALID_FLAGS},
      {"to UTF-16 from UTF-8 with MB_PRECOMPOSED",
       [](WCHAR* w, char*) { return MultiByteToWideChar(CP_UTF8, MB_PRECOMPOSED, "a", 1, w, 4); }, ERROR_INVALID_FLAGS},
      {"from UTF-16 to code page 437",
       [](WCHAR*, char* n) { return WideCharToMultiByte(437, 0, OLESTR("a"), 1, n, 4, nullptr, nullptr); },
       ERROR_INVALID_PARAMETER},
      {"from UTF-16 into no buffer",
       [](WCHAR*, char*) { return WideCharToMultiByte(CP_ACP, 0, OLESTR("a"), 1, nullptr, 4, nullptr, nullptr); },
       ERROR_INVALID_PARAMETER},
      {"from UTF-16 to 1252 with WC_ERR_INVALID_CHARS",
       [](WCHAR*, char* n) {
         return WideCharToMultiByte(CP_ACP, WC_ERR_INVALID_CHARS, OLESTR("a"), 1, n, 4, nullptr, nullptr);
       },
       ERROR_INVALID_FLAGS},
  };
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_EQ(c.call(wide, narrow), 0) << c.what;
    EXPECT_EQ(GetLastError(), c.error) << c.what;
  }
}

TEST_F(CodePageTest, Utf8ConvertsBothWaysAndRejectsDefaultChar) {
  const char* utf8 = "Z\xC3\xBCrich \xE2\x82\xAC";
  WCHAR wide[16];
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide, 16);
  // Z, U+00FC, four letters, a space and U+20AC are 8 units, and the NUL makes 9. In UTF-8 the
  // same text takes 1 + 2 + 4 + 1 + 3 bytes plus the NUL, which is the 12 expected on the way
  // back.
  ASSERT_EQ(n, 9);
  EXPECT_EQ(std::basic_string<WCHAR>(wide), OLESTR("Z\u00FCrich \u20AC"));
  char back[16];
  ASSERT_EQ(WideCharToMultiByte(CP_UTF8, 0, wide, -1, back, 16, nullptr, nullptr), 12);
  EXPECT_STREQ(back, utf8);
  BOOL used;
  // UTF-8 can encode any character, so asking whether a default was used is an invalid parameter,
  // even though text and buffer are fine.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, wide, -1, back, 16, nullptr, &used), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  // The byte 0xFF never occurs in UTF-8. With MB_ERR_INVALID_CHARS the call fails instead of
  // substituting a character.
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "a\xFF", 2, wide, 16), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_UNICODE_TRANSLATION));
}

TEST_F(CodePageTest, AsciiOfEveryLengthConvertsWithAnotherCharacterInEveryPlace) {
  // U+FF41 ends in 0x41, so a test of the low byte alone would write 'A' for it. U+0080 has no
  // byte in 1252, because 0x80 stands for U+20AC, and so becomes '?'.
  kxtest::ExpectEveryPlaceReads(
      {{"\x80", OLESTR("\u20AC")}, {"\x81", OLESTR("\u0081")}, {"\xE9", OLESTR("\u00E9")}, {"\xFF", OLESTR("\u00FF")}});
  // Units whose low byte alone is ASCII, or 0x80, or a pair: none is ASCII.
  kxtest::ExpectEveryPlaceWrites({{"\xE9", OLESTR("\u00E9")},
                                  {"\x80", OLESTR("\u20AC")},
                                  {"?", OLESTR("\u0080")},
                                  {"?", OLESTR("\u4100")},
                                  {"?", OLESTR("\uFF41")},
                                  {"?", OLESTR("\U0001F686")}});
}

// This program carries no manifest: the ANSI code page is Windows-1252, and
// a character is one byte.
TEST_F(CodePageTest, WithoutAManifestTheAnsiCodePageIs1252) {
  EXPECT_EQ(GetACP(), 1252u);
  const char* text = "\xC3\xA9\xE6\x97\xA5";
  // The text is a two-byte and a three-byte UTF-8 sequence. With a UTF-8 code page the steps would
  // be 2 and 3 bytes; here each step is 1.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(CharNextA(text + i), text + i + 1) << i;
  EXPECT_EQ(CharNextA(text + 5), text + 5);  // at the NUL
}

TEST_F(CodePageTest, TheManifestsActiveCodePageChoosesTheAnsiCodePage) {
  const std::string settings =
      "<application xmlns=\"urn:schemas-microsoft-com:asm.v3\"><windowsSettings>"
      "<activeCodePage xmlns=\"http://schemas.microsoft.com/SMI/2019/WindowsSettings\">";
  const std::string end = "</activeCodePage></windowsSettings></application>";
  // Without the element the answer is 1252, and an element inside a comment or with a longer name
  // counts as absent. Case and surrounding white space in the value do not matter. An element that
  // is empty or holds a value such as en-US gives 0.
  struct Case {
    std::string manifest;
    UINT codePage;
  } cases[] = {
      {"", 1252},
      {"<assembly><trustInfo/></assembly>", 1252},
      {settings + "UTF-8" + end, CP_UTF8},
      {settings + " utf-8\n" + end, CP_UTF8},
      {settings + "Legacy" + end, 1252},
      {settings + "en-US" + end, 0},
      {settings + end, 0},
      {"<activeCodePage/>", 0},
      {"<!-- <activeCodePage>UTF-8</activeCodePage> -->", 1252},
      {"<activeCodePages>UTF-8</activeCodePages>", 1252},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::ActiveCodePageOf(c.manifest), c.codePage) << c.manifest;
}

TEST_F(CodePageTest, AnsiAndUtf8HelpersAgree) {
  EXPECT_EQ(platform::AnsiToUtf8("Z\xFCrich \x80"), "Z\xC3\xBCrich \xE2\x82\xAC");
  EXPECT_EQ(platform::Utf8ToAnsi("Z\xC3\xBCrich \xE2\x82\xAC"), "Z\xFCrich \x80");
  EXPECT_EQ(platform::Utf8ToAnsi("\xE6\x97\xA5"), "?");  // not in 1252
  // The literal is split because b is a hex digit and would otherwise join the escape.
  EXPECT_EQ(platform::Utf8ToAnsi("a\xFC"
                                 "b"),
            "a\xFC"
            "b");  // invalid UTF-8 taken as 1252
}

}  // namespace
