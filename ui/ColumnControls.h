// The nine column settings and their combo boxes, in the one order that
// ColumnSettings, ColumnCombos and the dialog's column texts share.
#pragma once

#include "app/AppState.h"
#include "ui/Resource.h"

constexpr int ColumnCount = 9;
// Width of each setting, NUL included.
constexpr int ColumnSettingWidth = sizeof(ColumnSettingsRecord::ColTrainName);

// Combo box of each setting: 1007, 1017, 1016, 1009, 1010, 1011, 1012, 1013, 1015.
constexpr int ColumnComboIds[ColumnCount] = {
    IDC_COL_TRAINNAME, IDC_COL_TYPE,     IDC_COL_WAIT,  IDC_COL_ENTER, IDC_COL_ENTERTIME,
    IDC_COL_EXIT,      IDC_COL_EXITTIME, IDC_COL_STOCK, IDC_COL_NOTES};

using ColumnSettingText = char (ColumnSettingsRecord::*)[5];

constexpr ColumnSettingText ColumnSettingFields[ColumnCount] = {
    &ColumnSettingsRecord::ColTrainName, &ColumnSettingsRecord::ColType,
    &ColumnSettingsRecord::ColWait,      &ColumnSettingsRecord::ColEnter,
    &ColumnSettingsRecord::ColEnterTime, &ColumnSettingsRecord::ColExit,
    &ColumnSettingsRecord::ColExitTime,  &ColumnSettingsRecord::ColStock,
    &ColumnSettingsRecord::ColNotes};

// The setting of that column in AppState.
inline char* ColumnSetting(int column) {
  return AppState.ColumnSettings.*ColumnSettingFields[column];
}
