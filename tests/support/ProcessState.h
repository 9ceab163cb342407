// Every process-wide record and hook, the program's and the platform's, brought
// back to what a fresh process holds, so that a test passes whatever ran
// before it in the process.
#pragma once

#include <gtest/gtest.h>

#include "tests/support/PlatformState.h"

namespace kxtest {

// ResetPlatformState, then every record and hook of the program back to its
// process-start value: AppState (the train text start-up took is given back),
// TrainTable and TrainCount, ExcelLink, CellText, CellAddress, ExcelTally, and
// the AllocateTrainsBuffer hook.
void ResetProcessState();

// The fixture of every test of the program: each starts from the process-start state.
class ProcessStateTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetProcessState(); }
};

}  // namespace kxtest
