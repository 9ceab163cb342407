// The process-wide train table: the trains of the latest LoadTrainTable as rows
// of fixed-width NUL-terminated texts, read by the export and the cross-check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "state/TrainRow.h"

constexpr int TrainTableRows = 10000;

// Static storage, all zero at process start. Only LoadTrainTable writes them;
// readers look at rows 0 to TrainCount - 1 only.
extern TrainRow TrainTable[TrainTableRows];
extern std::int32_t TrainCount;

// A text too long for its field, stored cut to its last whole character.
struct ShortenedText {
  int row;             // its row in TrainTable
  int column;          // its attribute, as an index into the column table (state/ColumnTable.h)
  std::size_t length;  // its length in bytes in trains.json
};

// What a LoadTrainTable met on the way, for the caller to report.
struct TrainLoadResult {
  std::vector<ShortenedText> shortened;  // in row order, a row's texts in the train record's order
  int trainsLeftOut = 0;                 // trains beyond the table's TrainTableRows rows
  bool syntaxError = false;              // the text ended or broke off before the array closed
  int errorLine = 0;                     // 1-based line and column of that error in trains.json,
  int errorColumn = 0;                   // counted from the start of the file (its lead-in included)
};

// Reads the trains of trains.json (ReadTrainsJson: TrainsJsonText, or the whole
// file where that holds no train list) and copies them
// into rows 0 to n - 1 of TrainTable, each text to the start of its field with
// its NUL (FittingLength); rows from n on keep what they held. Sets TrainCount
// to n.
// Throws std::runtime_error when the text holds no array of train objects (see
// ReadTrainsJson); the table and TrainCount are then left as they were.
TrainLoadResult LoadTrainTable();
