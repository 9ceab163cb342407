#include "tests/support/XvfbServer.h"

#include <signal.h>

namespace kxtest {

bool XvfbServer::Installed() { return !FindOnPath("Xvfb").empty(); }

std::string XvfbServer::Start(std::string* error, const std::string& screen) {
  if (!Installed()) {
    *error = "Xvfb is not on the PATH";
    return "";
  }
  Command command;
  // The display number comes on standard output, followed by a newline, once it accepts clients.
  command.argv = {"Xvfb", "-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"};
  command.errors = Errors::kDropped;
  server_ = std::make_unique<Child>(command);
  if (!server_->Started()) {
    *error = "cannot start Xvfb";
    return "";
  }
  const std::string number = server_->ReadLine();
  if (number.empty()) {
    *error = "Xvfb did not report a display";
    return "";
  }
  return ":" + number;
}

XvfbServer::~XvfbServer() {
  if (server_) server_->Signal(SIGTERM);
}

}  // namespace kxtest
