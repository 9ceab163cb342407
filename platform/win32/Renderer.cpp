/*
 * Holds the one renderer pointer of the process, without a lock.
 */
#include "platform/win32/Renderer.h"

#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {

Renderer* g_renderer = nullptr;

}  // namespace

// Passing nullptr withdraws the choice, after which GetRenderer aborts and FindRenderer returns
// nullptr.
void SetRenderer(Renderer* renderer) { g_renderer = renderer; }

Renderer& GetRenderer() {
  if (g_renderer == nullptr) {
    std::fprintf(stderr, "no renderer: choose one with platform::SetRenderer before showing a dialog\n");
    std::abort();
  }
  return *g_renderer;
}

Renderer* FindRenderer() { return g_renderer; }

}  // namespace platform
