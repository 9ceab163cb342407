#include "app/UserPath.h"

#include <string_view>

#include "platform/win32/Path.h"
#include "sheet/VisibleText.h"

std::string UserPath(const std::string& path) {
  const std::string shown = platform::ShownPath(path);
  std::string visible;
  for (std::size_t from = 0;;) {
    const std::size_t separator = shown.find('\\', from);
    visible += VisibleText(std::string_view(shown).substr(from, separator - from));
    if (separator == std::string::npos) return visible;
    visible += '\\';
    from = separator + 1;
  }
}
