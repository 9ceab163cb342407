// What the batch mode adds to an error: the hint lines after a status, and
// the refusal of a --folder that names no folder.
#pragma once

#include <string>

#include "app/CommandLine.h"
#include "state/StatusTexts.h"

// For the error status shown, the hint lines ("kestrix: hint: ...", each
// ending in "\n") that say what to do, and where the previous workbook waits
// when the folder would not take it back (ConversionReport); empty where there
// is nothing to add.
std::string HintsFor(StatusId status, const CommandLine& line);

// What keeps the folder option from being chosen at all, as a line without
// "kestrix: ", or empty: the folder browser offers only folders.
std::string FolderProblem(const CommandLine& line);
