// Gives the readers a TrainsJsonText as start-up leaves it: the characters of
// the text followed by a NUL, and their count.
#pragma once

#include <string_view>
#include <vector>

#include "state/AppState.h"

inline void SetTrainsJsonText(std::string_view text) {
  static std::vector<char> storage;
  storage.assign(text.begin(), text.end());
  storage.push_back('\0');
  AppState.TrainsJsonText = storage.data();
  AppState.TrainsJsonLength = static_cast<int>(text.size());
}
