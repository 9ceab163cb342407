#include "platform/win32/Icon.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

#include "platform/win32/LastError.h"
#include "platform/win32/Resource.h"

namespace {

// Loaded icons by resource id; deliberately never destroyed (shared icons live
// as long as the process). The handle is the address of the image list.
std::map<int, std::unique_ptr<std::vector<platform::IconImage>>>& LoadedIcons() {
  static auto* icons = new std::map<int, std::unique_ptr<std::vector<platform::IconImage>>>;
  return *icons;
}

}  // namespace

HICON LoadIconA(HINSTANCE, LPCSTR lpIconName) {
  if (!IS_INTRESOURCE(lpIconName)) {
    std::fprintf(stderr, "LoadIconA: icons by name are not supported\n");
    std::abort();
  }
  int id = static_cast<int>(reinterpret_cast<std::uintptr_t>(lpIconName));
  auto& icons = LoadedIcons();
  auto it = icons.find(id);
  if (it == icons.end()) {
    auto images = std::make_unique<std::vector<platform::IconImage>>(platform::LoadIconGroup(id));
    if (images->empty()) {
      SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
      return nullptr;
    }
    it = icons.emplace(id, std::move(images)).first;
  }
  return reinterpret_cast<HICON>(it->second.get());
}

namespace platform {

const std::vector<IconImage>& GetIconImages(HICON icon) {
  static const std::vector<IconImage> none;
  for (const auto& [id, images] : LoadedIcons()) {
    if (reinterpret_cast<HICON>(images.get()) == icon) return *images;
  }
  return none;
}

}  // namespace platform
