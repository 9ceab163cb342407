#include "sheet/VisibleText.h"

#include <cstdio>

#include "platform/win32/CodePage.h"

namespace {

// Shows itself, and never closes the quotation.
bool PlainAscii(char c, char quote) { return c >= 0x20 && c < 0x7F && c != '\\' && (quote == '\0' || c != quote); }

// Controls (C0, DEL, C1), the left-to-right and right-to-left marks, the line
// and paragraph separators, and the embeddings, overrides and isolates that
// turn the direction of what follows.
bool Steers(unsigned unit) {
  return unit < 0x20 || (unit >= 0x7F && unit < 0xA0) || unit == 0x200E || unit == 0x200F ||
         (unit >= 0x2028 && unit <= 0x202E) || (unit >= 0x2066 && unit <= 0x2069);
}

}  // namespace

std::string VisibleText(std::string_view ansi, char quote) {
  bool plain = true;
  for (char c : ansi) plain = plain && PlainAscii(c, quote);
  if (plain) return std::string(ansi);

  const int length = static_cast<int>(ansi.size());
  const int count = MultiByteToWideChar(CP_ACP, 0, ansi.data(), length, nullptr, 0);
  std::basic_string<WCHAR> wide(static_cast<std::size_t>(count), WCHAR(0));
  MultiByteToWideChar(CP_ACP, 0, ansi.data(), length, wide.data(), count);
  std::basic_string<WCHAR> shown;
  auto put = [&shown](const char* ascii) {
    for (; *ascii != '\0'; ++ascii) shown += static_cast<WCHAR>(*ascii);
  };
  for (WCHAR c : wide) {
    const unsigned unit = static_cast<unsigned>(c);
    if (unit == '\n') {
      put("\\n");
    } else if (unit == '\r') {
      put("\\r");
    } else if (unit == '\t') {
      put("\\t");
    } else if (Steers(unit)) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04X", unit);
      put(escape);
    } else {
      if (unit == '\\' || (quote != '\0' && unit == static_cast<unsigned char>(quote))) shown += WCHAR('\\');
      shown += c;
    }
  }
  const int size =
      WideCharToMultiByte(CP_ACP, 0, shown.data(), static_cast<int>(shown.size()), nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, 0, shown.data(), static_cast<int>(shown.size()), text.data(), size, nullptr, nullptr);
  return text;
}
