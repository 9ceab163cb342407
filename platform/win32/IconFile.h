// Icons: decoding of .ico files and of icon resources (RT_GROUP_ICON with its
// RT_ICON images) into RGBA pictures.
//
// Supported images are the ones our icon uses: 32-bit BI_RGB bitmaps (alpha
// from the pixels, or from the AND mask when every alpha byte is 0). Anything
// else (PNG entries, palette bitmaps) is rejected with a message on stderr.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

struct IconImage {
  int width = 0;
  int height = 0;
  // width * height pixels, top row first, 4 bytes each: R, G, B, A.
  std::vector<std::uint8_t> rgba;
};

// Every image of an .ico file, in directory order; empty when the bytes are not
// an .ico file of supported images.
std::vector<IconImage> DecodeIcoFile(const void* data, std::size_t size);

// Every image of the registered icon group groupId; empty when there is none.
std::vector<IconImage> LoadIconGroup(int groupId);

// The image that fits cx x cy best: that size exactly, else the smallest larger
// one, else the largest. NULL for an empty list.
const IconImage* PickIconImage(const std::vector<IconImage>& images, int cx, int cy);

}  // namespace platform
