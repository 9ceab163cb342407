// Two or more attributes given one column: the export writes a row's cells in
// the column table's order, so the column shows the last of them. Said in the
// batch mode's warnings and in the status of the dialog's conversion.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "state/ColumnTable.h"

// One line for each column that more than one attribute has, in the order of
// its first attribute, naming the one that the column shows: "TrainName and
// Wait are both in column 01; Wait is written last, so the column shows
// Wait". settings: each attribute's column, "01" to "11", in the column
// table's order.
std::vector<std::string> SharedColumnWarnings(const std::array<std::string, ColumnCount>& settings);

// The same for AppState.ColumnSettings.
std::vector<std::string> SharedColumnWarnings();
