// ASCII texts of every length from 0 to 20, plain and with one other character
// in each place, through both conversions of the ANSI code page. ASCII is
// copied several units at a time, so a length, a place or a unit value that
// one step size handles wrongly shows here. Texts and buffers are heap blocks
// of exactly their size, so the address checker sees a read or a write past
// either end; guard units after the buffer show what a larger room would
// take.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "platform/win32/CodePage.h"
#include "platform/win32/LastError.h"

namespace kxtest {

// Every ASCII sort of byte: letters, digits, space, the NUL and 0x7F, the last one.
inline const std::string kAsciiRun = std::string("T00123 Veloran C") + '\0' + "\x7F" + "4376~\x01";

// A character that is not ASCII: as ANSI bytes and as UTF-16 units.
struct OtherCharacter {
  std::string ansi;
  std::basic_string<WCHAR> wide;
};

// ASCII of length n with the character at place replaced by other (place n: none).
inline std::string AnsiWith(std::size_t n, std::size_t place, const std::string& other) {
  std::string text = kAsciiRun.substr(0, n);
  return place < n ? text.replace(place, 1, other) : text;
}

inline std::basic_string<WCHAR> WideWith(std::size_t n, std::size_t place, const std::basic_string<WCHAR>& other) {
  std::basic_string<WCHAR> text(kAsciiRun.begin(), kAsciiRun.begin() + std::ptrdiff_t(n));
  return place < n ? text.replace(place, 1, other) : text;
}

// The places of other in a text of length n: every one, or none (n) for the plain run.
inline std::size_t First(const OtherCharacter& other, std::size_t n) { return other.wide.empty() ? n : 0; }
inline std::size_t End(const OtherCharacter& other, std::size_t n) { return other.wide.empty() ? n + 1 : n; }

// Reading each text into a buffer exactly its size, into one with room to
// spare and into one a unit short.
inline void ExpectEveryPlaceReads(const std::vector<OtherCharacter>& others) {
  std::vector<OtherCharacter> cases = others;
  cases.insert(cases.begin(), OtherCharacter{});  // the plain run
  for (std::size_t n = 0; n <= 20; ++n) {
    for (const OtherCharacter& other : cases) {
      for (std::size_t place = First(other, n); place < End(other, n); ++place) {
        const std::string ansi = AnsiWith(n, place, other.ansi);
        const std::basic_string<WCHAR> wide = WideWith(n, place, other.wide);
        SCOPED_TRACE(testing::Message() << "length " << n << ", other character at " << place << ": "
                                        << testing::PrintToString(ansi));
        const std::vector<char> in(ansi.begin(), ansi.end());
        const int bytes = int(in.size());
        const int units = int(wide.size());
        if (bytes == 0) {
          WCHAR unit = '#';
          SetLastError(0);
          EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, kAsciiRun.data(), 0, &unit, 1), 0);
          EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
          EXPECT_EQ(unit, '#');
          continue;
        }
        std::vector<WCHAR> exact(wide.size(), '#');
        ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, in.data(), bytes, exact.data(), units), units);
        EXPECT_EQ(std::basic_string<WCHAR>(exact.begin(), exact.end()), wide);
        std::vector<WCHAR> roomy(wide.size() + 3, '#');
        ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, in.data(), bytes, roomy.data(), units + 3), units);
        EXPECT_EQ(std::basic_string<WCHAR>(roomy.begin(), roomy.end()), wide + OLESTR("###"));
        if (units > 1) {  // a room of 0 asks for the size
          std::vector<WCHAR> tight(wide.size() - 1, '#');
          SetLastError(0);
          EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, in.data(), bytes, tight.data(), units - 1), 0);
          EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
        }
        EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, in.data(), bytes, nullptr, 0), units);
      }
    }
  }
}

// Writing each text, as above; other.ansi is what the code page writes for other.wide.
inline void ExpectEveryPlaceWrites(const std::vector<OtherCharacter>& others) {
  std::vector<OtherCharacter> cases = others;
  cases.insert(cases.begin(), OtherCharacter{});
  for (std::size_t n = 0; n <= 20; ++n) {
    for (const OtherCharacter& other : cases) {
      for (std::size_t place = First(other, n); place < End(other, n); ++place) {
        const std::basic_string<WCHAR> wide = WideWith(n, place, other.wide);
        const std::string ansi = AnsiWith(n, place, other.ansi);
        SCOPED_TRACE(testing::Message() << "length " << n << ", other character at " << place << ": "
                                        << testing::PrintToString(ansi));
        const std::vector<WCHAR> in(wide.begin(), wide.end());
        const int units = int(in.size());
        const int bytes = int(ansi.size());
        if (units == 0) {
          char byte = '#';
          SetLastError(0);
          EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, OLESTR("T"), 0, &byte, 1, nullptr, nullptr), 0);
          EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
          EXPECT_EQ(byte, '#');
          continue;
        }
        std::vector<char> exact(ansi.size(), '#');
        ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, in.data(), units, exact.data(), bytes, nullptr, nullptr), bytes);
        EXPECT_EQ(std::string(exact.begin(), exact.end()), ansi);
        std::vector<char> roomy(ansi.size() + 3, '#');
        ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, in.data(), units, roomy.data(), bytes + 3, nullptr, nullptr), bytes);
        EXPECT_EQ(std::string(roomy.begin(), roomy.end()), ansi + "###");
        if (bytes > 1) {
          std::vector<char> tight(ansi.size() - 1, '#');
          SetLastError(0);
          EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, in.data(), units, tight.data(), bytes - 1, nullptr, nullptr), 0);
          EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
        }
        EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, in.data(), units, nullptr, 0, nullptr, nullptr), bytes);
      }
    }
  }
}

}  // namespace kxtest
