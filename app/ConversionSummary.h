// The batch mode's summary of a conversion that wrote its workbook.
#pragma once

#include <string>

#include "app/CommandLine.h"

// The line that sums up the latest conversion that wrote its workbook, such as
// "Wrote sim/trains.xlsx: 12 trains from ./trains.json; Wait 7 found, 3 not
// found, 2 empty; Stock 9 found, 1 not found, 2 empty" (no "0 empty"), with
// "./trains.json (not sim/trains.json)" where the folder's differs, and
// every fault of the run after it (Faults); empty when none did. The
// workbook's folder is named as the user named it: the item the Windows
// shell gives for a folder holds its full path.
std::string ConversionSummary(const CommandLine& line);
