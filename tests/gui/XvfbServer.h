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
  // Starts the server; its display name (":N"), or "" with *error set.
  std::string Start(std::string* error);

 private:
  pid_t pid_ = -1;
};

}  // namespace kxtest
