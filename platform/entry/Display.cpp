#include "platform/entry/Display.h"

#include <cstdlib>
#include <memory>

#include "platform/entry/Renderers.h"

namespace platform {

bool OpenDisplay(std::string* why) {
  // Kept until the process ends: the windows it shows last as long.
  static std::unique_ptr<Renderer> renderer;
  const char* chosen = std::getenv("KESTRIX_RENDERER");
  renderer = OpenRenderer(chosen != nullptr ? chosen : "", why);
  if (renderer == nullptr) return false;
  SetRenderer(renderer.get());
  return true;
}

}  // namespace platform
