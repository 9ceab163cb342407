/*
 * Copies a rectangle of a display's root window into a row-by-row array of RGB pixels, which the
 * colour count and the PPM file then read. A capture that fails keeps zero size and no pixels.
 */
#include "ScreenCapture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>

namespace kxtest {

namespace {

// The 8-bit value of the colour channel under mask.
std::uint8_t Channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  // The mask's lowest set bit gives the shift, the shifted mask the largest value: mask 0xF800
  // gives 11 and 31, so a channel value of 16 becomes 16 * 255 / 31 = 131. A zero mask would never
  // end this loop.
  int shift = 0;
  while (((mask >> shift) & 1) == 0) ++shift;
  const unsigned long max = mask >> shift;
  return static_cast<std::uint8_t>(((pixel & mask) >> shift) * 255 / max);
}

}  // namespace

ScreenCapture ScreenCapture::Take(const std::string& display, const RECT& area) {
  ScreenCapture capture;
  Display* connection = XOpenDisplay(display.c_str());
  if (connection == nullptr) return capture;
  const int width = area.right - area.left, height = area.bottom - area.top;
  XImage* image = XGetImage(connection, DefaultRootWindow(connection), area.left, area.top,
                            static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (image != nullptr) {
    capture.width_ = width;
    capture.height_ = height;
    capture.pixels_.reserve(static_cast<std::size_t>(width * height));
    // Top row first, each row left to right: At relies on this order for its index y * width_ + x.
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const unsigned long pixel = XGetPixel(image, x, y);
        capture.pixels_.push_back(
            Rgb{Channel(pixel, image->red_mask), Channel(pixel, image->green_mask), Channel(pixel, image->blue_mask)});
      }
    }
    XDestroyImage(image);
  }
  XCloseDisplay(connection);
  return capture;
}

int ScreenCapture::Count(const RECT& rect, Rgb colour) const {
  int count = 0;
  for (int y = rect.top; y < rect.bottom; ++y)
    for (int x = rect.left; x < rect.right; ++x) count += At(x, y) == colour;
  return count;
}

bool ScreenCapture::SavePpm(const std::string& path) const {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  std::fprintf(file, "P6\n%d %d\n255\n", width_, height_);
  const bool written = std::fwrite(pixels_.data(), sizeof(Rgb), pixels_.size(), file) == pixels_.size();
  // The file is closed even after a short write, and a failing close counts too, since buffered
  // bytes may reach the disk only then.
  return std::fclose(file) == 0 && written;
}

}  // namespace kxtest
