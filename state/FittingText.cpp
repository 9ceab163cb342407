#include "state/FittingText.h"

#include "platform/win32/CodePage.h"

namespace {

bool Continues(const char* text, int count) {
  for (int i = 1; i <= count; ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return false;
  return true;
}

// The character after the one at text when the ANSI code page is UTF-8: a
// whole UTF-8 sequence, or one byte that begins none. CharNextA steps only the
// characters of double-byte code pages, so it would cut a UTF-8 character.
const char* NextUtf8(const char* text) {
  const unsigned char lead = static_cast<unsigned char>(text[0]);
  const unsigned char second = static_cast<unsigned char>(text[1]);
  int length = 1;
  if (lead >= 0xC2 && lead <= 0xDF)
    length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF)
    length = (lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ? 1 : 3;
  else if (lead >= 0xF0 && lead <= 0xF4)
    length = (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F) ? 1 : 4;
  return length > 1 && Continues(text, length - 1) ? text + length : text + 1;
}

}  // namespace

std::size_t FittingLength(const char* text, std::size_t length, std::size_t width) {
  if (width == 0) return 0;
  if (length < width) return length;
  const std::size_t room = width - 1;
  const bool utf8 = GetACP() == CP_UTF8;
  std::size_t fitted = 0;
  for (;;) {
    // A NUL within the text is a character of one byte.
    const char* at = text + fitted;
    const char* next = *at == '\0' ? at + 1 : utf8 ? NextUtf8(at) : CharNextA(at);
    const std::size_t after = static_cast<std::size_t>(next - text);
    if (after > room) return fitted;
    fitted = after;
  }
}
