#include "platform/win32/IconFile.h"

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/Files.h"
#include "tests/support/PlatformState.h"

namespace {

void Put(std::string& s, unsigned v, int bytes) {
  for (int i = 0; i < bytes; ++i) s.push_back(char((v >> (8 * i)) & 0xFF));
}

// A 2 x 2 icon file: pixels given top row first as 0xAARRGGBB, mask bits
// (1 = transparent) top row first.
std::string TinyIco(const unsigned (&argb)[4], const int (&mask)[4]) {
  std::string image;
  Put(image, 40, 4);
  Put(image, 2, 4);
  Put(image, 4, 4);  // XOR and AND bitmaps
  Put(image, 1, 2);
  Put(image, 32, 2);
  for (int i = 0; i < 6; ++i) Put(image, 0, 4);
  for (int row : {1, 0})                                           // bottom-up
    for (int x = 0; x < 2; ++x) Put(image, argb[row * 2 + x], 4);  // little-endian: B G R A
  for (int row : {1, 0}) Put(image, (mask[row * 2] << 7 | mask[row * 2 + 1] << 6), 4);
  std::string file;
  Put(file, 0, 2);
  Put(file, 1, 2);
  Put(file, 1, 2);
  file += std::string{2, 2, 0, 0};
  Put(file, 1, 2);
  Put(file, 32, 2);
  Put(file, unsigned(image.size()), 4);
  Put(file, 22, 4);
  return file + image;
}

using IconFileTest = kxtest::PlatformStateTest;

TEST_F(IconFileTest, DecodesRowsTopFirstAsRgba) {
  const unsigned argb[4] = {0xFF112233, 0x80445566, 0x00778899, 0xFFAABBCC};
  const int mask[4] = {0, 0, 1, 0};
  std::string ico = TinyIco(argb, mask);
  auto images = platform::DecodeIcoFile(ico.data(), ico.size());
  ASSERT_EQ(images.size(), 1u);
  ASSERT_EQ(images[0].width, 2);
  ASSERT_EQ(images[0].height, 2);
  const std::vector<std::uint8_t> expected = {0x11, 0x22, 0x33, 0xFF, 0x44, 0x55, 0x66, 0x80,
                                              0x77, 0x88, 0x99, 0x00, 0xAA, 0xBB, 0xCC, 0xFF};
  EXPECT_EQ(images[0].rgba, expected);
}

TEST_F(IconFileTest, TakesAlphaFromTheMaskWhenThePixelsHaveNone) {
  const unsigned argb[4] = {0x00112233, 0x00445566, 0x00778899, 0x00AABBCC};
  const int mask[4] = {0, 1, 1, 0};
  std::string ico = TinyIco(argb, mask);
  auto images = platform::DecodeIcoFile(ico.data(), ico.size());
  ASSERT_EQ(images.size(), 1u);
  const std::uint8_t alpha[4] = {images[0].rgba[3], images[0].rgba[7], images[0].rgba[11], images[0].rgba[15]};
  EXPECT_EQ(alpha[0], 255);
  EXPECT_EQ(alpha[1], 0);
  EXPECT_EQ(alpha[2], 0);
  EXPECT_EQ(alpha[3], 255);
}

TEST_F(IconFileTest, RejectsWhatItCannotDecode) {
  const unsigned argb[4] = {};
  const int mask[4] = {};
  std::string ico = TinyIco(argb, mask);
  std::string cut = ico.substr(0, ico.size() - 20);
  EXPECT_TRUE(platform::DecodeIcoFile(cut.data(), cut.size()).empty());
  std::string png = ico.substr(0, 22) + "\x89PNG\r\n\x1A\n" + std::string(60, '\0');
  EXPECT_TRUE(platform::DecodeIcoFile(png.data(), png.size()).empty());
  EXPECT_TRUE(platform::DecodeIcoFile("MZ", 2).empty());
}

// A 2 x 2 icon file of a palette or 24-bit image: the stored bytes of each
// row (bottom row first, padded to 4 bytes), the colour table as 0x00RRGGBB,
// mask bits top row first.
std::string TinyPaletteIco(int bits, const std::vector<unsigned>& table, const std::string (&rows)[2],
                           const int (&mask)[4]) {
  std::string image;
  Put(image, 40, 4);
  Put(image, 2, 4);
  Put(image, 4, 4);
  Put(image, 1, 2);
  Put(image, unsigned(bits), 2);
  for (int i = 0; i < 4; ++i) Put(image, 0, 4);
  Put(image, unsigned(table.size()), 4);
  Put(image, 0, 4);
  for (unsigned colour : table) Put(image, colour, 4);
  for (const std::string& row : rows) image += row;
  for (int row : {1, 0}) Put(image, (mask[row * 2] << 7 | mask[row * 2 + 1] << 6), 4);
  std::string file;
  Put(file, 0, 2);
  Put(file, 1, 2);
  Put(file, 1, 2);
  file += std::string{2, 2, 0, 0};
  Put(file, 1, 2);
  Put(file, unsigned(bits), 2);
  Put(file, unsigned(image.size()), 4);
  Put(file, 22, 4);
  return file + image;
}

TEST_F(IconFileTest, DecodesPaletteAndTrueColourImagesWithTheirMask) {
  const int mask[4] = {0, 1, 0, 0};  // top right transparent
  struct Case {
    const char* name;
    int bits;
    std::vector<unsigned> table;
    std::string rows[2];  // bottom row first
  } cases[] = {
      // Indexes top row 1, 2; bottom row 3, 0 (two pixels a byte, high nibble first).
      {"FourBits",
       4,
       {0x000000, 0x112233, 0x445566, 0x778899},
       {std::string("\x30\0\0\0", 4), std::string("\x12\0\0\0", 4)}},
      {"EightBits",
       8,
       {0x000000, 0x112233, 0x445566, 0x778899},
       {std::string("\x03\x00\0\0", 4), std::string("\x01\x02\0\0", 4)}},
      {"TwentyFourBits",
       24,
       {},
       {std::string("\x99\x88\x77\x00\x00\x00\0\0", 8), std::string("\x33\x22\x11\x66\x55\x44\0\0", 8)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string ico = TinyPaletteIco(c.bits, c.table, c.rows, mask);
    auto images = platform::DecodeIcoFile(ico.data(), ico.size());
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].bitCount, c.bits);
    const std::vector<std::uint8_t> expected = {0x11, 0x22, 0x33, 0xFF, 0x44, 0x55, 0x66, 0x00,
                                                0x77, 0x88, 0x99, 0xFF, 0x00, 0x00, 0x00, 0xFF};
    EXPECT_EQ(images[0].rgba, expected);
  }
}

TEST_F(IconFileTest, RejectsAnIndexBeyondTheColourTable) {
  const int mask[4] = {};
  const std::string rows[2] = {std::string("\x05\x00\0\0", 4), std::string("\x01\x00\0\0", 4)};
  std::string ico = TinyPaletteIco(8, {0x000000, 0x112233}, rows, mask);
  EXPECT_TRUE(platform::DecodeIcoFile(ico.data(), ico.size()).empty());
}

// Icon 128: 48, 32 and 16 pixels, each at 4, 8 and 24 bits per pixel, as the
// file's directory and its images say; the mask leaves the corners transparent.
TEST_F(IconFileTest, TheProgramsIconHasThreeSizesAtThreeDepths) {
  const std::string bytes = kxtest::ReadBytes(std::string(std::getenv("KESTRIX_SOURCE_DIR")) + "/res/Kestrix.ico");
  ASSERT_GE(bytes.size(), 6u);
  auto images = platform::DecodeIcoFile(bytes.data(), bytes.size());
  ASSERT_EQ(images.size(), 9u);
  std::vector<std::pair<int, int>> found;
  for (std::size_t i = 0; i < images.size(); ++i) {
    const platform::IconImage& image = images[i];
    const unsigned char* entry = reinterpret_cast<const unsigned char*>(bytes.data()) + 6 + 16 * i;
    EXPECT_EQ(entry[0], image.width);
    EXPECT_EQ(entry[6] | entry[7] << 8, image.bitCount) << "the directory names the depth";
    found.emplace_back(image.width, image.bitCount);
    EXPECT_EQ(image.height, image.width);
    EXPECT_EQ(image.rgba[3], 0) << "top-left corner of " << image.width << " at " << image.bitCount;
    std::size_t centre = (std::size_t(image.width / 2) * image.width + image.width / 2) * 4;
    EXPECT_EQ(image.rgba[centre + 3], 255) << "centre of " << image.width << " at " << image.bitCount;
  }
  const std::vector<std::pair<int, int>> expected = {{48, 4},  {48, 8}, {48, 24}, {32, 4}, {32, 8},
                                                     {32, 24}, {16, 4}, {16, 8},  {16, 24}};
  EXPECT_EQ(found, expected);
  // The one picture at each size is the one of most colours.
  for (int size : {48, 32, 16}) EXPECT_EQ(platform::PickIconImage(images, size, size)->bitCount, 24) << size;
}

TEST_F(IconFileTest, PicksTheExactSizeElseTheNextLarger) {
  std::vector<platform::IconImage> images(3);
  int sizes[3] = {48, 32, 16};
  for (int i = 0; i < 3; ++i) images[i].width = images[i].height = sizes[i];
  // A second, deeper image of 32 pixels: it is the one picked at that size.
  images.push_back(images[1]);
  images[1].bitCount = 4;
  images[3].bitCount = 24;
  EXPECT_EQ(platform::PickIconImage(images, 32, 32), &images[3]);
  struct Case {
    int want, got;
  } cases[] = {{32, 32}, {16, 16}, {24, 32}, {8, 16}, {64, 48}};
  for (const Case& c : cases) EXPECT_EQ(platform::PickIconImage(images, c.want, c.want)->width, c.got) << c.want;
  EXPECT_EQ(platform::PickIconImage({}, 32, 32), nullptr);
}

}  // namespace
