#include "state/FittingText.h"

#include "platform/win32/CodePage.h"

std::size_t FittingLength(const char* text, std::size_t length, std::size_t width) {
  if (width == 0) return 0;
  if (length < width) return length;
  const std::size_t room = width - 1;
  std::size_t fitted = 0;
  for (;;) {
    // A NUL within the text is a character of one byte.
    const char* next = text[fitted] == '\0' ? text + fitted + 1 : CharNextA(text + fitted);
    const std::size_t after = static_cast<std::size_t>(next - text);
    if (after > room) return fitted;
    fitted = after;
  }
}
