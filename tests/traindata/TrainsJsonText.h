// Gives the readers a TrainsJsonText as start-up leaves it: the characters of
// the text followed by a NUL, their count, and where the text begins in the
// file (the line breaks of the lead-in and the characters after the last).
#pragma once

#include <string_view>
#include <vector>

#include "state/AppState.h"

inline void SetTrainsJsonText(std::string_view text, int leadInLines = 0, int leadInColumns = 0) {
  AppState.TrainsLeadInLines = leadInLines;
  AppState.TrainsLeadInColumns = leadInColumns;
  static std::vector<char> storage;
  storage.assign(text.begin(), text.end());
  storage.push_back('\0');
  AppState.TrainsJsonText = storage.data();
  AppState.TrainsJsonLength = static_cast<int>(text.size());
}
