// Gives the readers a TrainsJsonText as start-up leaves it: the characters of
// the text followed by a NUL, their count, and where the text begins in the
// file (the line breaks of the lead-in and the characters after the last), in a
// buffer taken with new[] as start-up takes it (ResetProcessState gives it back).
#pragma once

#include <algorithm>
#include <string_view>

#include "state/AppState.h"

inline void SetTrainsJsonText(std::string_view text, int leadInLines = 0, int leadInColumns = 0) {
  AppState.TrainsLeadInLines = leadInLines;
  AppState.TrainsLeadInColumns = leadInColumns;
  char* buffer = new char[text.size() + 1];
  std::copy(text.begin(), text.end(), buffer);
  buffer[text.size()] = '\0';
  delete[] AppState.TrainsJsonText;
  AppState.TrainsJsonText = buffer;
  AppState.TrainsJsonLength = static_cast<int>(text.size());
}
