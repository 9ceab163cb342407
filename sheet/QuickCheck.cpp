#include "sheet/QuickCheck.h"

#include <algorithm>
#include <string>
#include <vector>

#include "sheet/CellAddress.h"
#include "sheet/CrossCheck.h"
#include "sheet/ExcelOperations.h"
#include "sheet/PutCell.h"
#include "state/AppState.h"
#include "traindata/TrainTable.h"

bool QuickCheckChosen = false;

namespace {

// Whether a name begins with reference, byte for byte, among names sorted
// byte for byte: the names that begin with it, if any, start where it would
// be inserted. The empty reference is begun by every name.
bool NameBeginsWith(const std::vector<std::string>& sortedNames, const std::string& reference) {
  const auto at = std::lower_bound(sortedNames.begin(), sortedNames.end(), reference);
  return at != sortedNames.end() && at->compare(0, reference.size(), reference) == 0;
}

// One pass over the reference column of setting, as CheckReferenceColumn
// decides it: each cell formatted once, in its final colour, and bold.
void QuickCheckColumn(const char* setting, bool skipEmpty, const std::vector<std::string>& sortedNames) {
  const int referenceColumn = ColumnNumber(setting);
  const int lastRow = TrainCount + 1;
  ReferenceCounts& counts = CrossCheckCounts.LastPass;
  counts = ReferenceCounts{};
  std::vector<std::string> references;
  ReadColumn(referenceColumn, 2, lastRow, references);

  for (int row = 2; row <= lastRow; ++row) {
    const std::string& reference = references[static_cast<std::size_t>(row - 2)];
    const bool empty = reference.empty();
    const bool green = !(skipEmpty && empty) && NameBeginsWith(sortedNames, reference);
    MakeCellAddress(referenceColumn, row);
    FormatCell(CellAddress, green ? CrossCheckGreen : CrossCheckRed, true);
    if ((row - 2) % QuickCheckSelectEvery == 0 || row == lastRow) SelectCell(row, referenceColumn);
    if (empty)
      ++counts.Empty;
    else
      ++(green ? counts.Found : counts.NotFound);
    if (!green) counts.RedRows.push_back(row);
  }
}

}  // namespace

void QuickCheckWaitAndStock() {
  CrossCheckCounts.Wait = CrossCheckCounts.Stock = CrossCheckCounts.LastPass = ReferenceCounts{};
  if (TrainCount == 0) return;
  // The names that the design's search reaches: those above the first empty one.
  std::vector<std::string> names;
  ReadColumn(ColumnNumber(AppState.ColumnSettings.ColTrainName), 2, TrainCount + 1, names);
  names.erase(std::find(names.begin(), names.end(), std::string()), names.end());
  std::sort(names.begin(), names.end());

  QuickCheckColumn(AppState.ColumnSettings.ColWait, false, names);
  CrossCheckCounts.Wait = CrossCheckCounts.LastPass;
  QuickCheckColumn(AppState.ColumnSettings.ColStock, true, names);
  CrossCheckCounts.Stock = CrossCheckCounts.LastPass;
}

void RunChosenCheck() {
  if (QuickCheckChosen)
    QuickCheckWaitAndStock();
  else
    CheckWaitAndStock();
}
