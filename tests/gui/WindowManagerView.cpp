/*
 * Reads back from the X server the properties a window manager would use for FLTK's first window:
 * title, class, size limits and icons. A window must be shown, as its id and size are used
 * unchecked. Properties that are not set leave their part of the view as it was constructed.
 */
#include "WindowManagerView.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace kxtest {

namespace {

// The property's items (8- or 32-bit), empty when it is not set.
std::vector<unsigned long> Property(::Window window, const char* name, Atom type, int* format) {
  Atom actualType = None;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> items;
  if (XGetWindowProperty(fl_display, window, XInternAtom(fl_display, name, False), 0, 1 << 20, False, type, &actualType,
                         format, &count, &remaining, &data) == Success &&
      data != nullptr) {
    for (unsigned long i = 0; i < count; ++i) {
      // Xlib hands over 32-bit items as an array of longs, even where a long has 64 bits, so they
      // are read at that width; 8-bit items are single bytes.
      items.push_back(*format == 32 ? reinterpret_cast<unsigned long*>(data)[i] : data[i]);
    }
    XFree(data);
  }
  return items;
}

}  // namespace

WindowManagerView ReadShownWindow() {
  WindowManagerView view;
  Fl_Window* shown = Fl::first_window();
  const ::Window window = fl_xid(shown);
  int format = 0;
  std::vector<unsigned long> name =
      Property(window, "_NET_WM_NAME", XInternAtom(fl_display, "UTF8_STRING", False), &format);
  // The UTF-8 title wins; the older Latin-1 property is read only when that one is missing or
  // empty.
  if (name.empty()) name = Property(window, "WM_NAME", XA_STRING, &format);
  for (unsigned long c : name) view.title += static_cast<char>(c);

  XClassHint hint{};
  if (XGetClassHint(fl_display, window, &hint)) {
    view.instance = hint.res_name;
    view.wmClass = hint.res_class;
    XFree(hint.res_name);
    XFree(hint.res_class);
  }

  XSizeHints hints{};
  long supplied = 0;
  if (XGetWMNormalHints(fl_display, window, &hints, &supplied)) {
    // Fixed means that both limits are set, are equal in each direction and match the window's
    // present size.
    view.fixedSize = (hints.flags & PMinSize) && (hints.flags & PMaxSize) && hints.min_width == hints.max_width &&
                     hints.min_height == hints.max_height && hints.min_width == shown->w() &&
                     hints.min_height == shown->h();
  }

  // _NET_WM_ICON: width, height, then width * height pixels, image after image.
  const std::vector<unsigned long> icon = Property(window, "_NET_WM_ICON", XA_CARDINAL, &format);
  for (std::size_t i = 0; i + 1 < icon.size();) {
    const int width = static_cast<int>(icon[i]), height = static_cast<int>(icon[i + 1]);
    view.icons.emplace_back(width, height);
    // Steps over the two size items and the pixels: a 16 x 16 image takes 2 + 256 = 258 items, so
    // a second one starts at index 258.
    i += 2 + static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  }
  return view;
}

}  // namespace kxtest
