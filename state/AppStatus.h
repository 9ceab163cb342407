// Setting the status that the next dialog shows: AppState's text, whether it
// is an error, and which status it is (StatusKind), all from one row of the
// status table (state/StatusTexts.h).
#pragma once

#include <cstdio>
#include <string>
#include <type_traits>

#include "state/AppState.h"
#include "state/StatusTexts.h"

namespace status_detail {

// Whether the format takes exactly these arguments: an int for each %d, a
// text for each %s, and nothing else converted.
template <typename... Args>
constexpr bool Takes(const char* format) {
  constexpr bool isInt[] = {std::is_same_v<Args, int>..., false};
  constexpr bool isText[] = {std::is_convertible_v<Args, const char*>..., false};
  std::size_t taken = 0;
  for (const char* c = format; *c != '\0'; ++c) {
    if (*c != '%') continue;
    ++c;
    if (taken >= sizeof...(Args)) return false;
    if (*c == 'd' ? !isInt[taken] : *c == 's' ? !isText[taken] : true) return false;
    ++taken;
  }
  return taken == sizeof...(Args);
}

void Set(StatusId id, const char* text);

}  // namespace status_detail

// The status Id, its format filled with the arguments (cut to the status's
// width).
template <StatusId Id, typename... Args>
void SetAppStatus(Args... arguments) {
  static_assert(status_detail::Takes<Args...>(StatusEntryOf(Id).text), "these arguments do not fit the format");
  char text[sizeof AppState.StatusText];
  if constexpr (sizeof...(Args) == 0) {
    std::snprintf(text, sizeof text, "%s", StatusEntryOf(Id).text);
  } else {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::snprintf(text, sizeof text, StatusEntryOf(Id).text, arguments...);
#pragma GCC diagnostic pop
  }
  status_detail::Set(Id, text);
}

// No status: the next dialog's bar stays empty.
void ClearAppStatus();

// Appends to the status's text, within its width: the notes and warnings
// that the status table's texts go on with.
void AddToAppStatus(const std::string& text);
