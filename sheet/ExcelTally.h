// What the spreadsheet operations met, for the convert command to choose its
// status and for the benchmarks. Only counts: no operation acts on it.
#pragma once

struct ExcelTallyRecord {
  long long InvokeCalls;  // InvokeByName calls that reached an object (lookup and, if found, invoke)
  int FailedOperations;   // cell operations and QuitExcel that refused or had a failing step
  int CellsWritten;       // WriteCell calls whose text reached the cell
  // Calls to an application in another process given up on (AnswerDeadline.h):
  // the one that was not answered in time, and each later one.
  int UnansweredCalls;
};

// Zero at start; the convert command resets it at the start of each run.
extern ExcelTallyRecord ExcelTally;
