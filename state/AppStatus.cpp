#include "state/AppStatus.h"

#include <cstring>

namespace status_detail {

void Set(StatusId id, const char* text) {
  std::snprintf(AppState.StatusText, sizeof AppState.StatusText, "%s", text);
  AppState.StatusIsError = StatusEntryOf(id).isError ? 1 : 0;
  AppState.StatusKind = id;
}

}  // namespace status_detail

void ClearAppStatus() { status_detail::Set(StatusId::None, ""); }

void AddToAppStatus(const std::string& text) {
  const std::size_t length = std::strlen(AppState.StatusText);
  std::snprintf(AppState.StatusText + length, sizeof AppState.StatusText - length, "%s", text.c_str());
}
