// Icons: decoding of .ico files and of icon resources (RT_GROUP_ICON with its
// RT_ICON images) into RGBA pictures.
//
// Supported images are the uncompressed (BI_RGB) bitmaps of 4 and 8 bits per
// pixel (with their colour table), 24 bits and 32 bits; the AND mask gives
// the transparency, except for a 32-bit image whose pixels carry alpha.
// Anything else (PNG entries, 1-bit or compressed bitmaps) is rejected with a
// message on stderr.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

struct IconImage {
  int width = 0;
  int height = 0;
  int bitCount = 0;  // bits per pixel of the stored image: 4, 8, 24 or 32
  // width * height pixels, top row first, 4 bytes each: R, G, B, A.
  std::vector<std::uint8_t> rgba;
};

// Every image of an .ico file, in directory order; empty when the bytes are not
// an .ico file of supported images.
std::vector<IconImage> DecodeIcoFile(const void* data, std::size_t size);

// Every image of the registered icon group groupId; empty when there is none.
std::vector<IconImage> LoadIconGroup(int groupId);

// The image that fits cx x cy best: that size exactly, else the smallest larger
// one, else the largest; among images of that size the one of most colours.
// NULL for an empty list.
const IconImage* PickIconImage(const std::vector<IconImage>& images, int cx, int cy);

}  // namespace platform
