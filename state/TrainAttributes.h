// The attributes of a train, one row each: the one list from which the train
// file's keys, TrainRecord, TrainRow and its widths, the copy into the train
// table, the column settings and combo boxes, the column table (headers, export
// order) and the batch options all follow.
//
// X(field, key, width, setting, attribute, header, comboId, column):
//   field      the member of TrainRecord and TrainRow
//   key        the train object's key in trains.json, matched whole and case-sensitively
//   width      the field's width in TrainRow, its NUL included
//   setting    the member of AppState.ColumnSettings; its list handler is OnCBNSELCHANGE_<setting>
//   attribute  the name that the batch option --column takes
//   header     the text of row 1
//   comboId    the combo box that shows and changes the setting (res/Resource.h,
//              included where the ids are expanded)
//   column     the default column, which is also the attribute's place among the
//              columns (ColumnTable): the settings, combo boxes, headers and cells
//              of a row go in the order of these numbers, 1 to TrainAttributeCount
//
// The rows stand in the order of the train record (TrainRecord, TrainRow).
#pragma once

// One aligned row per attribute, kept as a table.
// clang-format off
#define KX_TRAIN_ATTRIBUTES(X)                                                         \
  X(name,    "name",    256, ColTrainName, "TrainName", "Train", IDC_COL_TRAINNAME, 1) \
  X(entry,   "entry",   256, ColEnter,     "Enter",     "Enter", IDC_COL_ENTER,     4) \
  X(timeIn,  "timeIn",  15,  ColEnterTime, "EnterTime", "Time",  IDC_COL_ENTERTIME, 5) \
  X(exit,    "exit",    256, ColExit,      "Exit",      "Exit",  IDC_COL_EXIT,      6) \
  X(timeOut, "timeOut", 15,  ColExitTime,  "ExitTime",  "Time",  IDC_COL_EXITTIME,  7) \
  X(type,    "type",    2,   ColType,      "Type",      "Type",  IDC_COL_TYPE,      2) \
  X(wait,    "wait",    256, ColWait,      "Wait",      "Wait",  IDC_COL_WAIT,      3) \
  X(stock,   "stock",   256, ColStock,     "Stock",     "Stock", IDC_COL_STOCK,     8) \
  X(notes,   "notes",   256, ColNotes,     "Notes",     "Notes", IDC_COL_NOTES,     9)
// clang-format on

#define KX_TRAIN_ATTRIBUTE_ONE(...) +1
constexpr int TrainAttributeCount = 0 KX_TRAIN_ATTRIBUTES(KX_TRAIN_ATTRIBUTE_ONE);
#undef KX_TRAIN_ATTRIBUTE_ONE
