// A picture of part of the X screen, read from the server over a connection
// of its own (what a screenshot tool sees, not what the program believes it
// drew).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32/Types.h"

namespace kxtest {

struct Rgb {
  std::uint8_t r, g, b;
  bool operator==(const Rgb&) const = default;
};

class ScreenCapture {
 public:
  // The area of the screen of that display; empty when it cannot be read.
  static ScreenCapture Take(const std::string& display, const RECT& area);

  bool Empty() const { return pixels_.empty(); }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // x, y relative to the captured area.
  Rgb At(int x, int y) const { return pixels_[static_cast<std::size_t>(y * width_ + x)]; }
  // How many pixels of the rectangle (relative to the area) have that colour.
  int Count(const RECT& rect, Rgb colour) const;
  // Writes a binary PPM file (for looking at what the test saw).
  bool SavePpm(const std::string& path) const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Rgb> pixels_;
};

}  // namespace kxtest
