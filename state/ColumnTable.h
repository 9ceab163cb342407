// The nine columns of a conversion, in the one order that ColumnSettings,
// ColumnCombos, the dialog's column texts, the batch options and the export
// share: for each, the attribute's name, its header in row 1, its combo box,
// its setting with the default that start-up gives it, and the train field
// written below the header.
#pragma once

#include "res/Resource.h"
#include "state/AppState.h"
#include "state/TrainRow.h"

struct ColumnSpec {
  const char* attribute;                   // as the batch option --column names it
  const char* header;                      // the text of row 1
  int comboId;                             // the combo box that shows and changes the setting
  char (ColumnSettingsRecord::*setting)[5];  // the setting in AppState.ColumnSettings
  const char* defaultSetting;              // its value at start-up
  const char* (*field)(const TrainRow&);   // the train's text for this column
};

constexpr ColumnSpec ColumnTable[] = {
    {"TrainName", "Train", IDC_COL_TRAINNAME, &ColumnSettingsRecord::ColTrainName, "01", [](const TrainRow& t) -> const char* { return t.name; }},
    {"Type", "Type", IDC_COL_TYPE, &ColumnSettingsRecord::ColType, "02", [](const TrainRow& t) -> const char* { return t.type; }},
    {"Wait", "Wait", IDC_COL_WAIT, &ColumnSettingsRecord::ColWait, "03", [](const TrainRow& t) -> const char* { return t.wait; }},
    {"Enter", "Enter", IDC_COL_ENTER, &ColumnSettingsRecord::ColEnter, "04", [](const TrainRow& t) -> const char* { return t.entry; }},
    {"EnterTime", "Time", IDC_COL_ENTERTIME, &ColumnSettingsRecord::ColEnterTime, "05", [](const TrainRow& t) -> const char* { return t.timeIn; }},
    {"Exit", "Exit", IDC_COL_EXIT, &ColumnSettingsRecord::ColExit, "06", [](const TrainRow& t) -> const char* { return t.exit; }},
    {"ExitTime", "Time", IDC_COL_EXITTIME, &ColumnSettingsRecord::ColExitTime, "07", [](const TrainRow& t) -> const char* { return t.timeOut; }},
    {"Stock", "Stock", IDC_COL_STOCK, &ColumnSettingsRecord::ColStock, "08", [](const TrainRow& t) -> const char* { return t.stock; }},
    {"Notes", "Notes", IDC_COL_NOTES, &ColumnSettingsRecord::ColNotes, "09", [](const TrainRow& t) -> const char* { return t.notes; }},
};

constexpr int ColumnCount = sizeof ColumnTable / sizeof ColumnTable[0];
// Width of each setting, NUL included.
constexpr int ColumnSettingWidth = sizeof(ColumnSettingsRecord::ColTrainName);
static_assert(sizeof(ColumnSettingsRecord) == ColumnCount * ColumnSettingWidth, "one setting per column");
static_assert(sizeof AppStateRecord::ColumnCombos / sizeof(CWnd*) == ColumnCount, "one combo box per column");

// The setting of that column in AppState.
inline char* ColumnSetting(int column) { return AppState.ColumnSettings.*ColumnTable[column].setting; }
