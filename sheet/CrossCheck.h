// The Wait and Stock cross-check: marks every Wait and Stock cell of the data
// rows red (no train name in the sheet begins with its text) or green (one
// does), by what the sheet holds.
#pragma once

#include <vector>

constexpr long CrossCheckRed = 255;
constexpr long CrossCheckGreen = 65280;

// How the reference cells of a pass ended: an empty one counts as Empty
// whatever its colour (green in the Wait pass when a name is there, red in the
// Stock pass), every other one as Found (green) or NotFound (red). RedRows
// holds the rows of the red cells, empty ones included, in row order.
struct ReferenceCounts {
  int Found;
  int NotFound;
  int Empty;
  std::vector<int> RedRows;
};

// Counted beside the check's own calls, for the batch mode's summary line:
// the latest pass, and the Wait and Stock passes of the latest CheckWaitAndStock.
struct CrossCheckCountsRecord {
  ReferenceCounts LastPass;
  ReferenceCounts Wait;
  ReferenceCounts Stock;
};
extern CrossCheckCountsRecord CrossCheckCounts;

// The Wait pass over rows 2 to TrainCount + 1, then the Stock pass.
void CheckWaitAndStock();

// One pass over the data rows of the column of setting, searching the names in
// the column of ColTrainName. With skipEmpty an empty reference stays red unsearched.
void CheckReferenceColumn(const char* setting, bool skipEmpty);
