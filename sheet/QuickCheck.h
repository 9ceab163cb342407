// The quick check: the Wait and Stock check decided as CheckWaitAndStock
// decides it, each cell ending in the same colour and bold, but with each
// column read once (ReadColumn) and each reference found by a binary search
// among the train names, so that it costs O(n log n), and automation calls
// that grow linearly (three column reads, then one cell format a reference
// and a selection every QuickCheckSelectEvery rows) rather than a read of the
// names for every reference. Chosen by the batch
// mode's --quick-check; the design's check stays the default.
#pragma once

// Whether the convert command runs the quick check in place of CheckWaitAndStock.
extern bool QuickCheckChosen;

// The cells of one pass are selected every this many rows, and at the last,
// so that the visible sheet follows the check's progress.
constexpr int QuickCheckSelectEvery = 32;

// The Wait pass over rows 2 to TrainCount + 1, then the Stock pass, with the
// counts that CheckWaitAndStock leaves in CrossCheckCounts.
void QuickCheckWaitAndStock();

// The check that the convert command runs: the quick one when chosen, else CheckWaitAndStock.
void RunChosenCheck();
