#include "platform/entry/Display.h"

#include <memory>

#include "platform/fltk/FltkRenderer.h"

namespace platform {

bool OpenDisplay(std::string* why) {
  // Deliberately never destroyed: the windows it shows last until the process ends.
  static std::unique_ptr<FltkRenderer> renderer;
  renderer = FltkRenderer::Open(why);
  if (renderer == nullptr) return false;
  SetRenderer(renderer.get());
  return true;
}

}  // namespace platform
