// The process-wide state of the running program. The dialog is rebuilt from it
// at every generation, so everything a later generation or the convert command
// needs lives here. Static storage, all zero at process start; start-up gives it
// its working values. Texts are NUL-terminated 8-bit ANSI text; the array size is
// the width, NUL included, and every write into them is bounded by it.
#pragma once

#include "state/TrainAttributes.h"

class CWnd;

// SimulationFolder before any choice: shown in the dialog, refused by the convert command.
constexpr char NoFolderChosen[] = "Choose Folder";

// Width of each column setting, NUL included.
constexpr int ColumnSettingWidth = 5;

// One setting per train attribute (state/TrainAttributes.h), ColTrainName to
// ColNotes: the column, "01" to "11", that receives the attribute. Declared in
// the list's order; the order of the columns is the column table's.
struct ColumnSettingsRecord {
#define KX_COLUMN_SETTING(field, key, width, setting, ...) char setting[ColumnSettingWidth];
  KX_TRAIN_ATTRIBUTES(KX_COLUMN_SETTING)
#undef KX_COLUMN_SETTING
};

// The largest trains.json that is read: far more than the table's trains
// need. It is read in memory of at most about three times its size (the text,
// and a long string while it is unescaped), so that no train file takes more
// than some 300 MB in all. A larger one is refused unread.
constexpr int LargestTrainsFile = 64 << 20;

// The longest SimulationFolder, in bytes, that the convert command takes:
// each name it makes beside trains.xlsx (trains.xlsx.lock, .trains.xlsx.copy,
// trains.xlsx.saving and the longest, trains.xlsx.previous) must fit
// MAX_PATH (260) with the backslash before it and the NUL.
constexpr int LongestSimulationFolder = 260 - 1 - int(sizeof "trains.xlsx.previous");

struct AppStateRecord {
  char SimulationFolder[260];
  char StatusText[260];
  int StatusIsError;
  int FolderChosen;
  char VersionText[20];
  char MessageBuffer[2048];
  char TrainsFileName[260];
  // The unwrapped train array: TrainsJsonLength characters followed by a NUL,
  // taken once at start-up and kept until the process ends.
  char* TrainsJsonText;
  int TrainsJsonLength;
  // Where the text begins in the file: the line breaks in the lead-in and the
  // characters after the last of them, so that a place in the text can be
  // told as a line and column of trains.json.
  int TrainsLeadInLines;
  int TrainsLeadInColumns;
  // 1 when start-up found no trains.json in the working directory, or one
  // shorter than its lead-in and tail: the convert command then says so
  // instead of reading an empty text.
  int TrainsFileMissing;
  // 1 when start-up found a trains.json larger than LargestTrainsFile, left
  // unread: the convert command then says so.
  int TrainsFileTooLarge;
  // 1 when start-up found none in the working directory (started from the
  // desktop menu, say): each conversion then reads the chosen folder's
  // trains.json into TrainsJsonText, and TrainsFileName names it.
  int TrainsFromFolder;
  ColumnSettingsRecord ColumnSettings;
  // The combo boxes of the generation initialised last, in the order of the
  // column table (state/ColumnTable.h).
  CWnd* ColumnCombos[TrainAttributeCount];
};

extern AppStateRecord AppState;
