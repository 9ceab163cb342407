// The whole program run in the test's process at the private display, with
// a user that FLTK's loop lets act every 20 ms, as a person at the display.
#pragma once

#include <FL/Fl.H>

#include "platform/spreadsheet/Install.h"
#include "platform/win32/Renderer.h"
#include "tests/gui/DisplayEnvironment.h"
#include "tests/support/ProcessState.h"

namespace kxtest {

// Each case starts from the process-start state, with the spreadsheet
// application installed and the display's renderer in use.
class ProgramAtDisplayTest : public ProcessStateTest {
 protected:
  void SetUp() override {
    ProcessStateTest::SetUp();
    InstallSpreadsheetApplication();
    platform::SetRenderer(TheDisplay()->renderer.get());
  }
};

// Lets the user act, then again 20 ms later: Fl::add_timeout(0.02,
// ActEvery<User>, &user) before the program's loop runs.
template <typename User>
void ActEvery(void* user) {
  static_cast<User*>(user)->Act();
  Fl::repeat_timeout(0.02, ActEvery<User>, user);
}

}  // namespace kxtest
