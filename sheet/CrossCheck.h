// The Wait and Stock cross-check: marks every Wait and Stock cell of the data
// rows red (no train name in the sheet begins with its text) or green (one
// does), by what the sheet holds.
#pragma once

constexpr long CrossCheckRed = 255;
constexpr long CrossCheckGreen = 65280;

// How many reference cells of a pass ended green (found) and red (not found).
struct ReferenceCounts {
  int Found;
  int NotFound;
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
