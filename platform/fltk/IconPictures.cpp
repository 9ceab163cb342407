#include "platform/fltk/IconPictures.h"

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
  for (const IconImage& image : GetIconImages(icon))
    pictures.push_back(Picture(icon, image, image.width, image.height));
  return pictures;
}

const Fl_RGB_Image* IconPicture(HICON icon, int cx, int cy) {
  const IconImage* image = PickIconImage(GetIconImages(icon), cx, cy);
  return image == nullptr ? nullptr : Picture(icon, *image, cx, cy);
}

}  // namespace platform
