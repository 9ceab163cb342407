#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/com/Bstr.h"

namespace {

std::uint32_t Prefix(BSTR text) {
  std::uint32_t prefix;
  std::memcpy(&prefix, reinterpret_cast<const char*>(text) - 4, 4);
  return prefix;
}

TEST(Bstr, LaidOutWithByteLengthPrefixAndTrailingNul) {
  BSTR text = SysAllocString(u"Kestrix");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(Prefix(text), 14u);
  EXPECT_EQ(SysStringLen(text), 7u);
  EXPECT_EQ(SysStringByteLen(text), 14u);
  EXPECT_EQ(std::u16string(text), u"Kestrix");
  EXPECT_EQ(text[7], 0);
  SysFreeString(text);
}

TEST(Bstr, LengthCountsEmbeddedNuls) {
  const char16_t source[] = {u'a', 0, u'b'};
  BSTR text = SysAllocStringLen(source, 3);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(SysStringLen(text), 3u);
  EXPECT_EQ(std::u16string(text, 3), std::u16string(source, 3));
  EXPECT_EQ(text[3], 0);
  SysFreeString(text);
}

TEST(Bstr, WithoutSourceTheCharactersAreZero) {
  BSTR text = SysAllocStringLen(nullptr, 4);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(SysStringLen(text), 4u);
  for (int i = 0; i <= 4; ++i) EXPECT_EQ(text[i], 0) << i;
  SysFreeString(text);
}

TEST(Bstr, EmptyAndNull) {
  BSTR empty = SysAllocString(u"");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(SysStringLen(empty), 0u);
  EXPECT_EQ(empty[0], 0);
  SysFreeString(empty);

  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  EXPECT_EQ(SysStringByteLen(nullptr), 0u);
  SysFreeString(nullptr);
}

TEST(Bstr, LengthBeyondThePrefixIsRefused) {
  EXPECT_EQ(SysAllocStringLen(nullptr, 0x7FFFFFFFu), nullptr);
  EXPECT_EQ(SysAllocStringLen(nullptr, 0xFFFFFFFFu), nullptr);
}

}  // namespace
