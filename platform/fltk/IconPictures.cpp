#include "platform/fltk/IconPictures.h"

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>

#include "platform/win32/Icon.h"

namespace platform {

namespace {

using Key = std::tuple<HICON, int, int>;  // icon, width, height

std::map<Key, std::unique_ptr<Fl_RGB_Image>>& Pictures() {
  static auto* pictures = new std::map<Key, std::unique_ptr<Fl_RGB_Image>>;
  return *pictures;
}

const Fl_RGB_Image* Picture(HICON icon, const IconImage& image, int cx, int cy) {
  auto& picture = Pictures()[Key{icon, cx, cy}];
  if (!picture) {
    // The icon's pixels live as long as the icon; the copy owns its own.
    Fl_RGB_Image source(image.rgba.data(), image.width, image.height, 4);
    picture.reset(static_cast<Fl_RGB_Image*>(source.copy(cx, cy)));
  }
  return picture.get();
}

}  // namespace

std::vector<const Fl_RGB_Image*> IconPictures(HICON icon) {
  std::vector<const Fl_RGB_Image*> pictures;
  std::vector<std::pair<int, int>> sizes;
  const std::vector<IconImage>& images = GetIconImages(icon);
  for (const IconImage& image : images) {
    std::pair<int, int> size{image.width, image.height};
    if (std::find(sizes.begin(), sizes.end(), size) != sizes.end()) continue;
    sizes.push_back(size);
    // Of the images of one size, the one of most colours.
    pictures.push_back(Picture(icon, *PickIconImage(images, image.width, image.height), image.width, image.height));
  }
  return pictures;
}

const Fl_RGB_Image* IconPicture(HICON icon, int cx, int cy) {
  const IconImage* image = PickIconImage(GetIconImages(icon), cx, cy);
  return image == nullptr ? nullptr : Picture(icon, *image, cx, cy);
}

}  // namespace platform
