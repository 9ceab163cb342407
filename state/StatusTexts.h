// The statuses of the status bar, one row each: its identity (StatusId), its
// text, each written here once (a format filled through printf), and whether
// it is an error (shown red, and a failure of the batch mode). The dialog's
// folder test, start-up and the convert command set them (state/AppStatus.h);
// the batch mode's hints and exit status read the identity, never the words.
#pragma once

// "train" for a count of 1, "trains" for any other.
constexpr const char* Noun(int count, const char* one, const char* many) { return count == 1 ? one : many; }

// X(id, isError, text). Each format's arguments are ints (%d) and texts (%s),
// checked where it is set.
// clang-format off
#define KX_STATUSES(X)                                                                                        \
  /* The folder test of the dialog that opens after a folder choice. */                                       \
  X(NoTrainsFileInFolder, true, "No trains.json File found\n")                                                \
  /* Start-up, for the first dialog: the working directory's trains.json is there but was not read (one too   \
     large: TrainsFileTooLargeFormat, NoteWorkingTrainsFile after it in parentheses). */                       \
  X(CannotReadWorkingTrainsFile, true,                                                                         \
    "Cannot read trains.json in the working directory: each conversion reads the folder's")                   \
  /* The convert command, refusing to start. */                                                               \
  X(NoFolder, true, "Invalid SCH folder or File")                                                              \
  X(FolderTooLong, true, "Folder path too long")                                                               \
  /* Why Windows would not read the folder's path as written (the reason). */                                 \
  X(FolderFormFormat, true, "Folder cannot be used: it %s")                                                    \
  X(NoTrainsFile, true, "No trains.json in the working directory or in the folder")                            \
  X(TrainsFileTooLargeFormat, true, "trains.json is larger than %d MB") /* LargestTrainsFile */                \
  X(InUseByConversion, true, "trains.xlsx is in use by another conversion")                                    \
  X(LockNotALockFile, true, "trains.xlsx.lock is a link or a folder, not a lock file")                         \
  X(OpenInAnotherProgram, true, "trains.xlsx is open in another program")                                      \
  X(CannotCopyTemplate, true, "Cannot copy Empty.xlsx to trains.xlsx")                                         \
  X(TooManyOpenFiles, true, "Cannot copy Empty.xlsx to trains.xlsx: too many files are open")                  \
  X(LinkInFolder, true, "Cannot copy Empty.xlsx to trains.xlsx: a name it uses links to another file")         \
  X(NoTemplate, true, "No Empty.xlsx in the working directory, and none installed")                            \
  /* The convert command, failing on the way. */                                                              \
  X(CannotStartApplication, true, "Cannot start the spreadsheet application")                                  \
  /* The seconds that the application had for one call (AnswerDeadlineSeconds). */                           \
  X(NoAnswerFormat, true, "The spreadsheet application did not answer within %d seconds")                      \
  X(CannotOpenWorkbook, true, "Cannot open trains.xlsx")                                                       \
  X(InvalidTrainsFormat, true, "Invalid trains.json: %s") /* the reason */                                     \
  X(TrainsTooLargeForMemory, true, "Not enough memory to read trains.json")                                    \
  X(CannotSave, true, "Cannot save trains.xlsx")                                                               \
  /* A count's noun (%s) follows it in the singular or plural (Noun). */                                      \
  X(NoTrainWrittenFormat, true, "No train reached trains.xlsx: %d spreadsheet %s failed")                      \
  /* The convert command at its end; the most serious fault wins. Each count's noun follows it (Noun). */     \
  X(FailedOperationsFormat, true, "Operation Done, but %d spreadsheet %s failed")                              \
  X(SyntaxErrorFormat, true, "trains.json has an error at line %d: %d %s converted")                           \
  X(TrainsLeftOutFormat, true, "Operation Done: only the first %d trains converted")                           \
  X(TextsShortenedFormat, true, "Operation Done: %d %s shortened")                                             \
  X(Done, false, "Operation Done")
// clang-format on

#define KX_STATUS_TEXT(id, isError, text) constexpr char Status##id[] = text;
KX_STATUSES(KX_STATUS_TEXT)
#undef KX_STATUS_TEXT

// None: the status bar shows nothing.
#define KX_STATUS_ID(id, isError, text) id,
enum class StatusId { None, KX_STATUSES(KX_STATUS_ID) };
#undef KX_STATUS_ID

struct StatusEntry {
  const char* text;
  bool isError;
};

#define KX_STATUS_ENTRY(id, isError, text) {Status##id, isError},
constexpr StatusEntry StatusTable[] = {{"", false}, KX_STATUSES(KX_STATUS_ENTRY)};
#undef KX_STATUS_ENTRY

constexpr const StatusEntry& StatusEntryOf(StatusId id) { return StatusTable[static_cast<int>(id)]; }

// Added to a failure's status when the folder refused to take the previous
// workbook back: where it is kept (ConversionReport.PreviousKeptAside).
constexpr char StatusPreviousKeptAside[] = " (the previous workbook is trains.xlsx.previous)";

// A conversion's status that ran with two attributes in one column goes on
// with the warnings of state/SharedColumns.h, after ": " (StatusDone) or "; ":
// "Operation Done: Wait and Notes are both in column 11; Notes is written
// last, so the column shows Notes".

// What the status says in parentheses at its end, joined by ", ", of the files
// that the conversion used where the user might have meant others: the
// folder's trains.json standing in for the working directory's, or the
// working directory's where the folder's differs (on every conversion) or
// where the folder holds one too (on a status that names trains.json),
// trains.json taken again, the installed template.
constexpr char NoteFolderTrainsFile[] = "the folder's trains.json";
constexpr char NoteWorkingTrainsFile[] = "the working directory's trains.json";
constexpr char NoteNotFolderTrainsFile[] = "the working directory's trains.json, not the folder's";
constexpr char NoteTrainsFileReadAgain[] = "trains.json read again: it changed";
constexpr char NoteInstalledTemplate[] = "the installed Empty.xlsx";
