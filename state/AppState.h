// The process-wide state of the running program. The dialog is rebuilt from it
// at every generation, so everything a later generation or the convert command
// needs lives here. Static storage, all zero at process start; start-up gives it
// its working values. Texts are NUL-terminated 8-bit ANSI text; the array size is
// the width, NUL included, and every write into them is bounded by it.
#pragma once

#include "platform/win32/Types.h"
#include "state/StatusTexts.h"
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
// MAX_PATH with the backslash before it and the NUL.
constexpr int LongestSimulationFolder = MAX_PATH - 1 - int(sizeof "trains.xlsx.previous");

// A file's size and last write time, as its folder records them: what tells
// that it changed. found 0: there was no file of that name; unreadable 1: it
// was there but could not be opened.
struct TrainsFileStampRecord {
  int found;
  int unreadable;
  unsigned long long size;
  unsigned long long writeTime;  // 100-nanosecond intervals since 1601 (FILETIME)
};

enum class FolderChosenState : int { FillTheLists = 0, TestTheFolder = 1 };

struct AppStateRecord {
  char SimulationFolder[MAX_PATH];
  char StatusText[260];
  int StatusIsError;
  // Which status StatusText holds, for what reads it as more than words (the
  // batch mode's hints and exit status); None with no text.
  StatusId StatusKind;
  // Which status the latest dialog shows in its bar: StatusKind as it was
  // when that dialog took StatusText.
  StatusId ShownStatus;
  // What the next dialog generation does with the chosen folder: nothing (it
  // fills the nine column lists) or, once the folder command chose one, test
  // it for a train file (and leave the lists empty).
  FolderChosenState FolderChosen;
  char VersionText[20];
  char MessageBuffer[2048];
  char TrainsFileName[MAX_PATH];
  // The unwrapped train array: TrainsJsonLength characters followed by a NUL,
  // taken at start-up and kept until the process ends; taken again by a
  // conversion once the file changed (or from the folder's, per conversion),
  // and replaced by the whole file where it holds no train list.
  char* TrainsJsonText;
  int TrainsJsonLength;
  // Where the text begins in the file: the line breaks in the lead-in and the
  // characters after the last of them, so that a place in the text can be
  // told as a line and column of trains.json.
  int TrainsLeadInLines;
  int TrainsLeadInColumns;
  // 1 when the latest unwrapping (start-up's, or a conversion's) found no
  // trains.json, or one shorter than its lead-in and tail: the convert
  // command then says so instead of reading an empty text.
  int TrainsFileMissing;
  // 1 when the latest unwrapping found a trains.json larger than
  // LargestTrainsFile, left unread: the convert command then says so.
  int TrainsFileTooLarge;
  // 1 when the working directory's was taken without a text (none there, as
  // when started from the desktop menu, or one unreadable): each conversion
  // then reads the chosen folder's trains.json into TrainsJsonText, and
  // TrainsFileName names it.
  int TrainsFromFolder;
  // 1 when the latest unwrapping found a file of that name that could not be
  // opened (a folder, a file without read permission); TrainsFileMissing is
  // set too.
  int TrainsFileUnreadable;
  // 1 when TrainsJsonText holds the whole file, not what lies between its
  // lead-in and tail: a conversion found no train list there, or a syntax
  // error that the whole file read as JSON does not have.
  int TrainsJsonWhole;
  // The working directory's trains.json as it was when it was taken, so that
  // a conversion can tell when it changed.
  TrainsFileStampRecord WorkingTrainsStamp;
  ColumnSettingsRecord ColumnSettings;
  // The combo boxes of the generation initialised last, in the order of the
  // column table (state/ColumnTable.h).
  CWnd* ColumnCombos[TrainAttributeCount];
};

extern AppStateRecord AppState;
