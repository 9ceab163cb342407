// The folder command's browser: asks the user for the simulation folder.
#pragma once

// True when the path of a picked folder was stored in SimulationFolder; on a
// cancel SimulationFolder keeps its text, on an item without a file-system
// path it is left empty.
bool GetFolder();
