#include "platform/entry/Renderers.h"

#include "platform/fltk/FltkRenderer.h"
#include "platform/headless/ScriptedUser.h"

namespace platform {

namespace {

struct NamedRenderer {
  const char* name;
  std::unique_ptr<Renderer> (*open)(std::string* why);
};

constexpr NamedRenderer kRenderers[] = {
    {"fltk", [](std::string* why) -> std::unique_ptr<Renderer> { return FltkRenderer::Open(why); }},
    {"scripted", [](std::string*) -> std::unique_ptr<Renderer> { return std::make_unique<ScriptedUser>(); }},
};

// "fltk and scripted", for the reason that names them.
std::string Names() {
  std::string names;
  for (std::size_t i = 0; i < std::size(kRenderers); ++i) {
    if (i > 0) names += i + 1 == std::size(kRenderers) ? " and " : ", ";
    names += kRenderers[i].name;
  }
  return names;
}

}  // namespace

std::unique_ptr<Renderer> OpenRenderer(std::string_view name, std::string* why) {
  if (name.empty()) return kRenderers[0].open(why);
  for (const NamedRenderer& renderer : kRenderers)
    if (name == renderer.name) return renderer.open(why);
  if (why != nullptr) *why = "no renderer \"" + std::string(name) + "\" (this build has " + Names() + ")";
  return nullptr;
}

}  // namespace platform
