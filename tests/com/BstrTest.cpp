#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/com/Bstr.h"
#include "tests/support/PlatformState.h"

namespace {

std::uint32_t Prefix(BSTR text) {
  std::uint32_t prefix;
  std::memcpy(&prefix, reinterpret_cast<const char*>(text) - 4, 4);
  return prefix;
}

using BstrTest = kxtest::PlatformStateTest;

TEST_F(BstrTest, LaidOutWithByteLengthPrefixAndTrailingNul) {
  BSTR text = SysAllocString(OLESTR("Kestrix"));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(Prefix(text), 14u);
  EXPECT_EQ(SysStringLen(text), 7u);
  EXPECT_EQ(SysStringByteLen(text), 14u);
  EXPECT_EQ(std::basic_string<OLECHAR>(text), OLESTR("Kestrix"));
  EXPECT_EQ(text[7], 0);
  SysFreeString(text);
}

TEST_F(BstrTest, LengthCountsEmbeddedNuls) {
  const OLECHAR source[] = {'a', 0, 'b'};
  BSTR text = SysAllocStringLen(source, 3);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(SysStringLen(text), 3u);
  EXPECT_EQ(std::basic_string<OLECHAR>(text, 3), std::basic_string<OLECHAR>(source, 3));
  EXPECT_EQ(text[3], 0);
  SysFreeString(text);
}

TEST_F(BstrTest, WithoutSourceTheCharactersAreZero) {
  BSTR text = SysAllocStringLen(nullptr, 4);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(SysStringLen(text), 4u);
  for (int i = 0; i <= 4; ++i) EXPECT_EQ(text[i], 0) << i;
  SysFreeString(text);
}

TEST_F(BstrTest, EmptyAndNull) {
  BSTR empty = SysAllocString(OLESTR(""));
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(SysStringLen(empty), 0u);
  EXPECT_EQ(empty[0], 0);
  SysFreeString(empty);

  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  EXPECT_EQ(SysStringByteLen(nullptr), 0u);
  SysFreeString(nullptr);
}

TEST_F(BstrTest, LengthBeyondThePrefixIsRefused) {
  EXPECT_EQ(SysAllocStringLen(nullptr, 0x7FFFFFFFu), nullptr);
  EXPECT_EQ(SysAllocStringLen(nullptr, 0xFFFFFFFFu), nullptr);
}

// Freed strings are kept for reuse: every length, short or long, must come back
// with its own length and text however the blocks were used before.
TEST_F(BstrTest, ReusedBlocksHoldEachLength) {
  std::vector<BSTR> held;
  for (int round = 0; round < 3; ++round) {
    for (UINT length = 0; length < 160; ++length) {
      std::basic_string<OLECHAR> text(length, static_cast<OLECHAR>('a' + length % 26));
      BSTR made = SysAllocStringLen(text.data(), length);
      ASSERT_NE(made, nullptr);
      ASSERT_EQ(SysStringLen(made), length);
      ASSERT_EQ(std::basic_string<OLECHAR>(made, length), text);
      ASSERT_EQ(made[length], 0);
      held.push_back(made);
    }
    std::vector<BSTR> kept;
    for (std::size_t i = 0; i < held.size(); ++i) {
      if (i % 2 == 0)
        SysFreeString(held[i]);
      else
        kept.push_back(held[i]);
    }
    held = kept;
  }
  for (BSTR made : held) SysFreeString(made);
}

// Texts are copied in steps of several units: each unit must land in its own
// place for every length, from new blocks and kept ones, and the source, a heap
// block of exactly its size, must not be read past its end.
TEST_F(BstrTest, EveryLengthHoldsEachUnitInItsPlace) {
  for (int round = 0; round < 2; ++round) {
    for (UINT length = 0; length <= 140; ++length) {
      std::vector<OLECHAR> source(length);
      for (UINT i = 0; i < length; ++i) source[i] = static_cast<OLECHAR>(0x4100 + i * 7);
      BSTR made = SysAllocStringLen(source.data(), length);
      ASSERT_NE(made, nullptr) << length;
      EXPECT_EQ(Prefix(made), 2 * length);
      EXPECT_EQ(std::basic_string<OLECHAR>(made, length), std::basic_string<OLECHAR>(source.begin(), source.end()))
          << length;
      EXPECT_EQ(made[length], 0) << length;
      SysFreeString(made);
    }
  }
}

TEST_F(BstrTest, MayBeFreedOnAnotherThread) {
  std::vector<BSTR> made;
  for (int i = 0; i < 40; ++i) made.push_back(SysAllocString(OLESTR("handed over")));
  // The thread only frees: what it keeps must go back to the heap when it ends.
  std::thread([&] {
    for (BSTR text : made) SysFreeString(text);
  }).join();
  BSTR own = SysAllocString(OLESTR("still fine"));
  EXPECT_EQ(std::basic_string<OLECHAR>(own), OLESTR("still fine"));
  SysFreeString(own);
}

#if defined(__SANITIZE_ADDRESS__)
// Kept blocks stay poisoned, so the address checker still sees misuse of a freed string.
using BstrDeathTest = kxtest::PlatformStateTest;

TEST_F(BstrDeathTest, UseAfterFreeIsReported) {
  EXPECT_DEATH(
      {
        BSTR text = SysAllocString(OLESTR("gone"));
        SysFreeString(text);
        volatile OLECHAR first = text[0];
        (void)first;
      },
      "use-after-poison");
  EXPECT_DEATH(
      {
        BSTR text = SysAllocString(OLESTR("twice"));
        SysFreeString(text);
        SysFreeString(text);
      },
      "use-after-poison");
}
#endif

}  // namespace
