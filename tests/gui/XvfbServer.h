// A private X server for one test process: Xvfb on a display number it picks
// itself (-displayfd), stopped again when the object goes.
#pragma once

#include <sys/types.h>

#include <string>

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
  pid_t pid_ = -1;
};

}  // namespace kxtest
