// The columns of a conversion, in the one order that the column settings' list
// handlers, ColumnCombos, the dialog's column texts, the batch options, the
// header row and the export share: each train attribute (state/TrainAttributes.h)
// at the place of its default column. For each, the attribute's name, its
// header in row 1, its combo box, its setting with the default that start-up
// gives it, and the train field written below the header.
#pragma once

#include <array>

#include "res/Resource.h"
#include "state/AppState.h"
#include "state/TrainAttributes.h"
#include "state/TrainRow.h"

struct ColumnSpec {
  const char* attribute;                                      // as the batch option --column names it
  const char* header;                                         // the text of row 1
  int comboId;                                                // the combo box that shows and changes the setting
  char (ColumnSettingsRecord::*setting)[ColumnSettingWidth];  // the setting in AppState.ColumnSettings
  const char* defaultSetting;                                 // its value at start-up, "01" for column 1
  const char* (*field)(const TrainRow&);                      // the train's text for this column
};

constexpr int ColumnCount = TrainAttributeCount;

// The default settings as the lists show them: "01" for column 1, and so on.
constexpr std::array<std::array<char, 3>, ColumnCount> DefaultSettingTexts() {
  std::array<std::array<char, 3>, ColumnCount> texts{};
  for (int column = 1; column <= ColumnCount; ++column)
    texts[column - 1] = {static_cast<char>('0' + column / 10), static_cast<char>('0' + column % 10), '\0'};
  return texts;
}
inline constexpr std::array<std::array<char, 3>, ColumnCount> DefaultSettings = DefaultSettingTexts();

// Each attribute at the place of its default column.
constexpr std::array<ColumnSpec, ColumnCount> ColumnsInTheirOrder() {
  std::array<ColumnSpec, ColumnCount> table{};
#define KX_COLUMN_SPEC(field_, key, width, setting_, attribute_, header_, comboId_, column) \
  table.at(column - 1) = {attribute_,                                                       \
                          header_,                                                          \
                          comboId_,                                                         \
                          &ColumnSettingsRecord::setting_,                                  \
                          DefaultSettings[column - 1].data(),                               \
                          [](const TrainRow& t) -> const char* { return t.field_; }};
  KX_TRAIN_ATTRIBUTES(KX_COLUMN_SPEC)
#undef KX_COLUMN_SPEC
  return table;
}

inline constexpr std::array<ColumnSpec, ColumnCount> ColumnTable = ColumnsInTheirOrder();

// The default columns are 1 to ColumnCount, each once: every place is taken.
constexpr bool EveryColumnTaken() {
  for (const ColumnSpec& column : ColumnTable)
    if (column.attribute == nullptr) return false;
  return true;
}
static_assert(EveryColumnTaken(), "each attribute has its own default column, 1 to ColumnCount");

// The setting of that column in AppState.
inline char* ColumnSetting(int column) { return AppState.ColumnSettings.*ColumnTable[column].setting; }
