// Icons as FLTK pictures, made once per icon and size and kept for the life of
// the process, as the icons themselves are.
#pragma once

#include <FL/Fl_RGB_Image.H>

#include <vector>

#include "platform/win32/Types.h"

namespace platform {

// One picture per size of the icon, from its image of most colours, in
// resource order (for a window's title bar).
std::vector<const Fl_RGB_Image*> IconPictures(HICON icon);
// The icon at cx x cy pixels, from its best-fitting image; nullptr for an
// icon without images.
const Fl_RGB_Image* IconPicture(HICON icon, int cx, int cy);

}  // namespace platform
