#include "state/SharedColumns.h"

std::vector<std::string> SharedColumnWarnings(const std::array<std::string, ColumnCount>& settings) {
  std::vector<std::string> warnings;
  bool told[ColumnCount] = {};
  for (int first = 0; first < ColumnCount; ++first) {
    if (told[first]) continue;
    std::vector<int> sharing = {first};
    for (int other = first + 1; other < ColumnCount; ++other)
      if (settings[other] == settings[first]) {
        sharing.push_back(other);
        told[other] = true;
      }
    if (sharing.size() < 2) continue;
    std::string names;
    for (std::size_t i = 0; i < sharing.size(); ++i) {
      if (i > 0) names += i + 1 == sharing.size() ? " and " : ", ";
      names += ColumnTable[sharing[i]].attribute;
    }
    // The export writes the columns in the table's order, so the last one stays.
    const char* last = ColumnTable[sharing.back()].attribute;
    warnings.push_back(names + (sharing.size() == 2 ? " are both" : " are all") + " in column " + settings[first] +
                       "; " + last + " is written last, so the column shows " + last);
  }
  return warnings;
}

std::vector<std::string> SharedColumnWarnings() {
  std::array<std::string, ColumnCount> settings;
  for (int column = 0; column < ColumnCount; ++column) settings[column] = ColumnSetting(column);
  return SharedColumnWarnings(settings);
}
