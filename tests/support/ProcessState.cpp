#include "tests/support/ProcessState.h"

#include <algorithm>
#include <iterator>

#include "sheet/CellAddress.h"
#include "sheet/ConversionReport.h"
#include "sheet/CrossCheck.h"
#include "sheet/ExcelLink.h"
#include "sheet/ExcelTally.h"
#include "sheet/QuickCheck.h"
#include "state/AppState.h"
#include "traindata/TrainTable.h"
#include "traindata/TrainsFile.h"

namespace kxtest {

namespace {

// Read before any test can replace it: the hook holds a constant initialiser,
// set before any code runs.
const TrainsBufferAllocator kStartAllocator = AllocateTrainsBuffer;

}  // namespace

void ResetProcessState() {
  ResetPlatformState();

  // Start-up takes the train text with the process-start allocator, new[],
  // and keeps it for the rest of the process; every start-up a test runs
  // takes another, so the one of the run before is given back here. Tests
  // that set the text themselves take it the same way.
  delete[] AppState.TrainsJsonText;
  AppState = AppStateRecord{};
  AllocateTrainsBuffer = kStartAllocator;

  std::fill(std::begin(TrainTable), std::end(TrainTable), TrainRow{});
  TrainCount = 0;

  ExcelLink = ExcelLinkRecord{};
  std::fill(std::begin(CellText), std::end(CellText), '\0');
  CellAddress = CString();
  ExcelTally = ExcelTallyRecord{};
  CrossCheckCounts = CrossCheckCountsRecord{};
  QuickCheckChosen = false;
  ConversionReport = ConversionReportRecord{};
}

}  // namespace kxtest
