/*
 * Turns icon bytes into RGBA pictures and picks one for a wanted size. Both loaders walk a
 * directory of images and hand the bytes of each to DecodeImage: an .ico entry holds a length and
 * an offset into the same buffer, a group entry the id of an RT_ICON resource. One bad image
 * empties the whole result, so a caller never gets a partly filled list. PickIconImage returns a
 * pointer into the caller's vector, good only while that vector is left as it is.
 */
#include "platform/win32/IconFile.h"

#include <cstdio>
#include <cstdlib>

#include "platform/win32/Resource.h"

namespace platform {
namespace {

// Little-endian, built byte by byte so that p needs no alignment: 28 01 gives 0x0128. The caller
// must have checked that the bytes are there.
unsigned Read(const unsigned char* p, int bytes) {
  unsigned v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

// Returns false so that a failed check can report and leave in one statement.
bool Reject(const char* why) {
  std::fprintf(stderr, "icon: %s\n", why);
  return false;
}

// One icon image: BITMAPINFOHEADER (height counts the XOR and AND bitmaps),
// the colour table of a palette image, the pixels bottom-up in rows padded to
// 4 bytes, then the 1-bit AND mask bottom-up.
bool DecodeImage(const unsigned char* p, std::size_t size, IconImage* image) {
  if (size >= 8 && Read(p, 4) == 0x474E5089u) return Reject("PNG images are not supported");
  if (size < 40 || Read(p, 4) != 40) return Reject("image is not a BITMAPINFOHEADER bitmap");
  int width = int(Read(p + 4, 4));
  // A 32-pixel icon stores 64 here. A negative (top-down) height does not become positive and
  // fails the range check below.
  int height = int(Read(p + 8, 4)) / 2;
  unsigned bitCount = Read(p + 14, 2), compression = Read(p + 16, 4);
  if ((bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32) || compression != 0)
    return Reject("only 4, 8, 24 and 32-bit uncompressed images are supported");
  if (width <= 0 || height <= 0 || width > 256 || height > 256) return Reject("bad image size");
  std::size_t colours = 0;
  if (bitCount <= 8) {
    colours = Read(p + 32, 4);
    // Zero stands for a full table: 16 colours at 4 bits, 256 at 8.
    if (colours == 0) colours = std::size_t(1) << bitCount;
    if (colours > (std::size_t(1) << bitCount)) return Reject("bad colour table");
  }
  // Rounds the row up to whole 32-bit units: 17 pixels of 24 bits are 51 bytes, stored as 52.
  std::size_t stride = (std::size_t(width) * bitCount + 31) / 32 * 4;
  std::size_t pixelBytes = stride * height;
  std::size_t maskStride = std::size_t((width + 31) / 32) * 4;
  const unsigned char* table = p + 40;
  const unsigned char* pixels = table + 4 * colours;
  if (size < 40 + 4 * colours + pixelBytes) return Reject("image data cut short");
  // A missing or short mask is no error; without alpha the picture then comes out opaque.
  bool hasMask = size >= 40 + 4 * colours + pixelBytes + maskStride * height;
  const unsigned char* mask = pixels + pixelBytes;
  bool anyAlpha = false;
  // A 32-bit image whose alpha bytes are all zero would be invisible, so it takes its transparency
  // from the mask instead.
  if (bitCount == 32)
    for (std::size_t i = 0; i < pixelBytes; i += 4) anyAlpha = anyAlpha || pixels[i + 3] != 0;
  image->width = width;
  image->height = height;
  image->bitCount = int(bitCount);
  image->rgba.resize(std::size_t(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    int row = height - 1 - y;  // stored bottom-up
    const unsigned char* line = pixels + std::size_t(row) * stride;
    for (int x = 0; x < width; ++x) {
      const unsigned char* bgr;
      if (bitCount <= 8) {
        // At 4 bits the high half of a byte is the left pixel: 0x2F gives index 2, then 15.
        unsigned index = bitCount == 8 ? line[x] : (line[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0F;
        if (index >= colours) return Reject("pixel outside the colour table");
        bgr = table + 4 * index;
      } else {
        bgr = line + std::size_t(x) * (bitCount / 8);
      }
      unsigned char* out = &image->rgba[(std::size_t(y) * width + x) * 4];
      out[0] = bgr[2];
      out[1] = bgr[1];
      out[2] = bgr[0];
      // A set mask bit means transparent, the leftmost pixel in the top bit: x = 9 tests 0x40 of
      // the row's second byte.
      if (anyAlpha)
        out[3] = bgr[3];
      else if (hasMask)
        out[3] = (mask[row * maskStride + x / 8] & (0x80 >> (x % 8))) ? 0 : 255;
      else
        out[3] = 255;
    }
  }
  return true;
}

}  // namespace

std::vector<IconImage> DecodeIcoFile(const void* data, std::size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  if (p == nullptr || size < 6 || Read(p, 2) != 0 || Read(p + 2, 2) != 1) {
    Reject("not an icon file");
    return {};
  }
  unsigned count = Read(p + 4, 2);
  if (size < 6 + 16 * std::size_t(count)) {
    Reject("icon directory cut short");
    return {};
  }
  std::vector<IconImage> images(count);
  for (unsigned i = 0; i < count; ++i) {
    const unsigned char* entry = p + 6 + 16 * i;
    std::size_t bytes = Read(entry + 8, 4), offset = Read(entry + 12, 4);
    // The offset is compared first, so size - offset cannot wrap below zero.
    if (offset > size || bytes > size - offset || !DecodeImage(p + offset, bytes, &images[i])) {
      Reject("bad image in icon file");
      return {};
    }
  }
  return images;
}

std::vector<IconImage> LoadIconGroup(int groupId) {
  ResourceData group = FindResourceData(RT_GROUP_ICON, groupId);
  const auto* p = static_cast<const unsigned char*>(group.data);
  if (p == nullptr || group.size < 6 || Read(p + 2, 2) != 1) return {};
  unsigned count = Read(p + 4, 2);
  if (group.size < 6 + 14 * std::size_t(count)) return {};
  std::vector<IconImage> images(count);
  for (unsigned i = 0; i < count; ++i) {
    // Group entries are 14 bytes, not 16: a 2-byte resource id takes the place of the file offset.
    ResourceData icon = FindResourceData(RT_ICON, int(Read(p + 6 + 14 * i + 12, 2)));
    if (icon.data == nullptr || !DecodeImage(static_cast<const unsigned char*>(icon.data), icon.size, &images[i]))
      return {};
  }
  return images;
}

// An exact size wins outright. Otherwise one pass keeps the best so far: from 16, 32 and 48 pixel
// squares, 24 x 24 gets 32 and 64 x 64 gets 48. On a full tie the earlier image stays.
const IconImage* PickIconImage(const std::vector<IconImage>& images, int cx, int cy) {
  const IconImage* best = nullptr;
  auto larger = [&](const IconImage& i) { return i.width >= cx && i.height >= cy; };
  const IconImage* exact = nullptr;
  for (const IconImage& image : images)
    if (image.width == cx && image.height == cy && (exact == nullptr || image.bitCount > exact->bitCount))
      exact = &image;
  if (exact != nullptr) return exact;
  for (const IconImage& image : images) {
    if (best == nullptr)
      best = &image;
    else if (image.width == best->width && image.bitCount > best->bitCount)
      best = &image;
    else if (larger(image) && (!larger(*best) || image.width < best->width))
      best = &image;
    else if (!larger(image) && !larger(*best) && image.width > best->width)
      best = &image;
  }
  return best;
}

}  // namespace platform
