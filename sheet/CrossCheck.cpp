#include "sheet/CrossCheck.h"

#include <cstring>

#include "sheet/CellAddress.h"
#include "sheet/ExcelLink.h"
#include "sheet/ExcelOperations.h"
#include "sheet/PutCell.h"
#include "state/AppState.h"
#include "traindata/TrainTable.h"

CrossCheckCountsRecord CrossCheckCounts;

void CheckWaitAndStock() {
  CheckReferenceColumn(AppState.ColumnSettings.ColWait, false);
  CrossCheckCounts.Wait = CrossCheckCounts.LastPass;
  CheckReferenceColumn(AppState.ColumnSettings.ColStock, true);
  CrossCheckCounts.Stock = CrossCheckCounts.LastPass;
}

void CheckReferenceColumn(const char* setting, bool skipEmpty) {
  const int referenceColumn = ColumnNumber(setting);
  const int nameColumn = ColumnNumber(AppState.ColumnSettings.ColTrainName);
  const int lastRow = TrainCount + 1;
  // The reference is kept whole as read (all that CellText holds), so that a
  // long reference is green only when a name begins with all of it.
  char reference[CellTextWidth];
  ReferenceCounts& counts = CrossCheckCounts.LastPass;
  counts = ReferenceCounts{};

  for (int row = 2; row <= lastRow; ++row) {
    MakeCellAddress(referenceColumn, row);
    FormatCell(CellAddress, CrossCheckRed, true);
    ReadCell(CellAddress);
    SelectCell(row, referenceColumn);
    std::memcpy(reference, CellText, sizeof reference);
    const bool empty = reference[0] == '\0';
    if (empty) ++counts.Empty;
    if (skipEmpty && empty) {
      counts.RedRows.push_back(row);
      continue;
    }
    const std::size_t referenceLength = std::strlen(reference);
    bool green = false;

    for (int nameRow = 2; nameRow <= lastRow; ++nameRow) {
      MakeCellAddress(nameColumn, nameRow);
      ReadCell(CellAddress);
      // CellText now holds the name, whole as read.
      if (CellText[0] == '\0') break;
      // Byte for byte, case counting: the name begins with the reference.
      if (std::strncmp(CellText, reference, referenceLength) == 0) {
        MakeCellAddress(referenceColumn, row);
        FormatCell(CellAddress, CrossCheckGreen, true);
        green = true;
        break;
      }
    }
    if (!green) counts.RedRows.push_back(row);
    if (!empty) ++(green ? counts.Found : counts.NotFound);
  }
}
