// The renderers that may show the dialog mode's windows, by name, one line
// each in Renderers.cpp:
//   fltk      real windows on the X display (platform/fltk), the first;
//   scripted  the scripted user (platform/headless) with nothing to do, who
//             closes each dialog as it shows (Escape).
// OpenDisplay opens the one that KESTRIX_RENDERER names
// (platform/entry/Display.h). A renderer of another toolkit is a folder of
// its own beside platform/fltk, over platform/render, and its line in
// Renderers.cpp.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/win32/Renderer.h"

namespace platform {

// Opens the renderer of that name, or for an empty name the first. Null, with
// the reason in *why (if given), when no renderer has that name (the reason
// names those there are) or it cannot be opened (FLTK's without an X display).
std::unique_ptr<Renderer> OpenRenderer(std::string_view name, std::string* why);

}  // namespace platform
