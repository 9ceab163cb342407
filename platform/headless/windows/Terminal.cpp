#include "platform/headless/Terminal.h"

#include <windows.h>

namespace platform {

bool StderrIsTerminal() {
  HANDLE console = GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode = 0;
  if (console == INVALID_HANDLE_VALUE || !GetConsoleMode(console, &mode)) return false;
  return (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0 ||
         SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

int StderrColumns() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(GetStdHandle(STD_ERROR_HANDLE), &info)) return 0;
  return info.srWindow.Right - info.srWindow.Left + 1;
}

void WriteToStderr(const std::string& bytes) {
  HANDLE console = GetStdHandle(STD_ERROR_HANDLE);
  std::size_t written = 0;
  while (written < bytes.size()) {
    DWORD n = 0;
    if (!WriteFile(console, bytes.data() + written, DWORD(bytes.size() - written), &n, nullptr) || n == 0) return;
    written += n;
  }
}

}  // namespace platform
