// A private X server for one test or benchmark process: Xvfb on a display
// number it picks itself (-displayfd), stopped again when the object goes.
#pragma once

#include <memory>
#include <string>

#include "tests/support/ChildProcess.h"

namespace kxtest {

class XvfbServer {
 public:
  XvfbServer() = default;
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  // True when an Xvfb program is on the PATH.
  static bool Installed();
  // Starts the server with one screen of that size ("WxHxDEPTH"); its
  // display name (":N"), or "" with *error set.
  std::string Start(std::string* error, const std::string& screen = "1280x1024x24");

 private:
  std::unique_ptr<Child> server_;
};

}  // namespace kxtest
