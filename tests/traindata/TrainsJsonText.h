// Gives the readers a TrainsJsonText as start-up leaves it: the characters of
// the text followed by a NUL, and their count, in a buffer taken with new[] as
// start-up takes it (ResetProcessState gives it back).
#pragma once

#include <algorithm>
#include <string_view>

#include "state/AppState.h"

inline void SetTrainsJsonText(std::string_view text) {
  char* buffer = new char[text.size() + 1];
  std::copy(text.begin(), text.end(), buffer);
  buffer[text.size()] = '\0';
  delete[] AppState.TrainsJsonText;
  AppState.TrainsJsonText = buffer;
  AppState.TrainsJsonLength = static_cast<int>(text.size());
}
