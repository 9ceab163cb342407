// The platform's process-wide records and hooks, brought back to what a fresh
// process holds, so that a test passes whatever ran before it in the process.
#pragma once

#include <gtest/gtest.h>

namespace kxtest {

// Brings back to its process-start value every record and hook of the
// platform that a later call reads without being handed it:
//   - the window table: no window (those left are destroyed);
//   - the renderer (platform::SetRenderer): none;
//   - the COM class registry: no class;
//   - the calling thread's COM initialisation: none outstanding;
//   - the calling thread's last error: ERROR_SUCCESS;
//   - the application object, if one exists: no main window, no registry key.
// Left as they are, since no later call can see what they held: the next
// window handle (handles are never reused), open files and searches (reached
// only by the handle their owner holds); memory kept for reuse (the freed BSTR
// blocks, the spreadsheet objects' free lists, CString's formatting buffer);
// the resource table and the icons loaded from it (fixed at start, the same
// in every test). Also left: the spreadsheet application's views, installed by
// a renderer object for its own lifetime and put back when it goes, and the
// folder that the FLTK browser answered last, where the next browsing starts
// (tests that browse name the folder they answer).
void ResetPlatformState();

// The fixture of every platform test: each starts from the process-start state.
class PlatformStateTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetPlatformState(); }
};

}  // namespace kxtest
