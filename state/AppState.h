// The process-wide state of the running program. The dialog is rebuilt from it
// at every generation, so everything a later generation or the convert command
// needs lives here. Static storage, all zero at process start; start-up gives it
// its working values. Texts are NUL-terminated 8-bit ANSI text; the array size is
// the width, NUL included, and every write into them is bounded by it.
#pragma once

class CWnd;

struct ColumnSettingsRecord {
  char ColTrainName[5];
  char ColType[5];
  char ColWait[5];
  char ColEnter[5];
  char ColEnterTime[5];
  char ColExit[5];
  char ColExitTime[5];
  char ColStock[5];
  char ColNotes[5];
};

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
  ColumnSettingsRecord ColumnSettings;
  // The nine combo boxes of the generation initialised last, in the order of
  // the column table (state/ColumnTable.h), as the settings above.
  CWnd* ColumnCombos[9];
};

extern AppStateRecord AppState;
