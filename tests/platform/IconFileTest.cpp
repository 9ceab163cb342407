#include "platform/win32/IconFile.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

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
  for (int row : {1, 0})  // bottom-up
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

TEST_F(IconFileTest, TheProgramsIconHasThreeSizesWithTransparentCorners) {
  std::ifstream in(std::string(std::getenv("KESTRIX_SOURCE_DIR")) + "/res/Kestrix.ico", std::ios::binary);
  std::string bytes(std::istreambuf_iterator<char>(in), {});
  auto images = platform::DecodeIcoFile(bytes.data(), bytes.size());
  ASSERT_EQ(images.size(), 3u);
  int sizes[3] = {48, 32, 16};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(images[i].width, sizes[i]);
    EXPECT_EQ(images[i].height, sizes[i]);
    EXPECT_EQ(images[i].rgba[3], 0) << "top-left corner of " << sizes[i];
    std::size_t centre = (std::size_t(sizes[i] / 2) * sizes[i] + sizes[i] / 2) * 4;
    EXPECT_EQ(images[i].rgba[centre + 3], 255) << "centre of " << sizes[i];
  }
}

TEST_F(IconFileTest, PicksTheExactSizeElseTheNextLarger) {
  std::vector<platform::IconImage> images(3);
  int sizes[3] = {48, 32, 16};
  for (int i = 0; i < 3; ++i) images[i].width = images[i].height = sizes[i];
  struct Case {
    int want, got;
  } cases[] = {{32, 32}, {16, 16}, {24, 32}, {8, 16}, {64, 48}};
  for (const Case& c : cases) EXPECT_EQ(platform::PickIconImage(images, c.want, c.want)->width, c.got) << c.want;
  EXPECT_EQ(platform::PickIconImage({}, 32, 32), nullptr);
}

}  // namespace
