#include "platform/headless/Terminal.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace platform {

bool StderrIsTerminal() { return ::isatty(STDERR_FILENO) != 0; }

int StderrColumns() {
  winsize size{};
  if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_col;
}

void WriteToStderr(const std::string& bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(STDERR_FILENO, bytes.data() + written, bytes.size() - written);
    if (n <= 0) return;
    written += static_cast<std::size_t>(n);
  }
}

}  // namespace platform
