#include "platform/render/DisplayText.h"

#include "platform/win32/CodePage.h"

namespace platform {

std::string DisplayText(const std::string& ansiText) {
  std::string shown;
  shown.reserve(ansiText.size());
  for (std::size_t i = 0; i < ansiText.size(); ++i) {
    // "&x" shows x, "&&" shows '&'; a lone '&' at the end shows nothing.
    if (ansiText[i] == '&' && ++i == ansiText.size()) break;
    shown += ansiText[i];
  }
  return AnsiToUtf8(shown);
}

}  // namespace platform
