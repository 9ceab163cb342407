// The texts of the status bar, each written here once: the dialog's folder test
// and the convert command set them (the formats through printf), the batch mode
// recognises them for its hints.
#pragma once

// "train" for a count of 1, "trains" for any other.
constexpr const char* Noun(int count, const char* one, const char* many) { return count == 1 ? one : many; }

// The folder test of the dialog that opens after a folder choice.
constexpr char StatusNoTrainsFileInFolder[] = "No trains.json File found\n";

// Start-up, for the first dialog: the working directory's trains.json is
// there but was not read.
constexpr char StatusCannotReadWorkingTrainsFile[] =
    "Cannot read trains.json in the working directory: each conversion reads the folder's";
// One too large: StatusTrainsFileTooLargeFormat, NoteWorkingTrainsFile after
// it in parentheses.

// The convert command, refusing to start.
constexpr char StatusNoFolder[] = "Invalid SCH folder or File";
constexpr char StatusFolderTooLong[] = "Folder path too long";
// Why Windows would not read the folder's path as written (the reason, %s).
constexpr char StatusFolderFormFormat[] = "Folder cannot be used: it %s";
constexpr char StatusNoTrainsFile[] = "No trains.json in the working directory or in the folder";
constexpr char StatusTrainsFileTooLargeFormat[] = "trains.json is larger than %d MB";  // LargestTrainsFile
constexpr char StatusInUseByConversion[] = "trains.xlsx is in use by another conversion";
constexpr char StatusLockNotALockFile[] = "trains.xlsx.lock is a link or a folder, not a lock file";
constexpr char StatusOpenInAnotherProgram[] = "trains.xlsx is open in another program";
constexpr char StatusCannotCopyTemplate[] = "Cannot copy Empty.xlsx to trains.xlsx";
constexpr char StatusTooManyOpenFiles[] = "Cannot copy Empty.xlsx to trains.xlsx: too many files are open";
constexpr char StatusLinkInFolder[] = "Cannot copy Empty.xlsx to trains.xlsx: a name it uses links to another file";
constexpr char StatusNoTemplate[] = "No Empty.xlsx in the working directory, and none installed";

// The convert command, failing on the way.
constexpr char StatusCannotStartApplication[] = "Cannot start the spreadsheet application";
// The seconds that the application had for one call (AnswerDeadlineSeconds).
constexpr char StatusNoAnswerFormat[] = "The spreadsheet application did not answer within %d seconds";
constexpr char StatusCannotOpenWorkbook[] = "Cannot open trains.xlsx";
constexpr char StatusInvalidTrainsFormat[] = "Invalid trains.json: %s";  // the reason
constexpr char StatusTrainsTooLargeForMemory[] = "Not enough memory to read trains.json";
constexpr char StatusCannotSave[] = "Cannot save trains.xlsx";
// A count's noun (%s) follows it in the singular or plural (Noun).
constexpr char StatusNoTrainWrittenFormat[] = "No train reached trains.xlsx: %d spreadsheet %s failed";
// Added to the failure's status when the folder refused to take the previous
// workbook back: where it is kept.
constexpr char StatusPreviousKeptAside[] = " (the previous workbook is trains.xlsx.previous)";

// The convert command at its end; the most serious fault wins. Each count's
// noun (%s) follows it in the singular or plural (Noun).
constexpr char StatusFailedOperationsFormat[] = "Operation Done, but %d spreadsheet %s failed";
constexpr char StatusSyntaxErrorFormat[] = "trains.json has an error at line %d: %d %s converted";
constexpr char StatusTrainsLeftOutFormat[] = "Operation Done: only the first %d trains converted";
constexpr char StatusTextsShortenedFormat[] = "Operation Done: %d %s shortened";
constexpr char StatusDone[] = "Operation Done";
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
