// What the latest convert command wrote, for the batch mode's summary line.
// Only the command writes it; nothing of the command acts on it.
#pragma once

#include <vector>

#include "platform/win32/Types.h"
#include "traindata/TrainTable.h"

struct ConversionReportRecord {
  int Written;              // 1 when the workbook was filled and saved to its end
  char Path[MAX_PATH];      // the workbook's path, as the command formatted it
  char Template[MAX_PATH];  // the installed template copied, empty for the working directory's
  int FolderTrainsDiffer;   // 1 when the working directory's trains.json was converted and the folder's differs
  int Trains;               // the data rows written
  std::vector<ShortenedText> Shortened;  // the texts cut to fit the train table
  // Of a workbook written, every fault that the status may rank below another:
  int FailedOperations;  // spreadsheet operations that failed
  int ErrorLine;         // the line in trains.json of a syntax error, 0 for none
  int TrainsLeftOut;     // trains beyond the table's rows
  // 1 when the working directory's trains.json had changed and was taken again.
  int TrainsReadAgain;
  // 1 when a failure left the previous workbook as trains.xlsx.previous: the
  // folder refused to take it back.
  int PreviousKeptAside;
};

// Zero at start; the convert command empties it at the start of each run.
extern ConversionReportRecord ConversionReport;
