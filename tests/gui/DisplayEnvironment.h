// One private X server and one renderer for a whole test program: the
// process opens its display once. Without Xvfb installed, or when the display
// does not open, renderer stays null and startError says why.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/fltk/FltkRenderer.h"
#include "platform/win32/Renderer.h"
#include "tests/support/XvfbServer.h"

namespace kxtest {

class DisplayEnvironment : public ::testing::Environment {
 public:
  explicit DisplayEnvironment(std::string screen) : screen_(std::move(screen)) {}
  void SetUp() override {
    if (!XvfbServer::Installed()) return;
    display = server.Start(&startError, screen_);
    if (display.empty()) return;
    setenv("DISPLAY", display.c_str(), 1);
    renderer = platform::FltkRenderer::Open(&startError);
  }
  void TearDown() override {
    platform::SetRenderer(nullptr);
    renderer.reset();
  }

  XvfbServer server;
  std::string display;
  std::string startError;
  std::unique_ptr<platform::FltkRenderer> renderer;

 private:
  std::string screen_;
};

// The program's environment, once AddDisplayEnvironment registered it.
inline DisplayEnvironment*& TheDisplay() {
  static DisplayEnvironment* display = nullptr;
  return display;
}

// Registers the program's environment with GoogleTest, which owns it.
inline DisplayEnvironment* AddDisplayEnvironment(std::string screen) {
  TheDisplay() =
      static_cast<DisplayEnvironment*>(::testing::AddGlobalTestEnvironment(new DisplayEnvironment(std::move(screen))));
  return TheDisplay();
}

}  // namespace kxtest
