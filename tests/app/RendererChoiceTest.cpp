// The dialog mode's renderer, chosen by KESTRIX_RENDERER: the program run as
// a child without a display, without options.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/entry/Renderers.h"
#include "tests/app/ShellHarness.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Files.h"

namespace {

using RendererChoiceTest = WorkingDirectoryTest;

constexpr char kBatchOptions[] =
    "; without a display use the batch options --column ATTR=N, --folder DIR and --convert (see kestrix --help)\n";

struct ChoiceCase {
  std::optional<std::string> renderer;  // KESTRIX_RENDERER, or none
  int status;
  std::string err;
  bool startedUp;  // start-up ran: the run log was deleted
};

TEST_F(RendererChoiceTest, TheNamedRendererShowsTheDialogOrTheReasonIsGiven) {
  const std::string noDisplay = std::string("kestrix: no X display: DISPLAY is not set") + kBatchOptions;
  // The registry's own reason, whichever renderers this build has.
  std::string unknown;
  ASSERT_EQ(platform::OpenRenderer("qt", &unknown), nullptr);
  for (const ChoiceCase& c : {
           ChoiceCase{std::nullopt, 2, noDisplay, false},
           ChoiceCase{"", 2, noDisplay, false},
           ChoiceCase{"fltk", 2, noDisplay, false},
           ChoiceCase{"qt", 2, "kestrix: " + unknown + kBatchOptions, false},
           // The scripted user with nothing to do closes the first dialog at once.
           ChoiceCase{"scripted", 0, "", true},
       }) {
    SCOPED_TRACE(c.renderer.value_or("(unset)"));
    kxtest::WriteBytes("trains.json", "{ \"Trains\": [] }\n");
    kxtest::WriteBytes("Kestrix.log", "kept\r\n");
    kxtest::Command command = kxtest::Headless({KESTRIX_PROGRAM});
    command.environment.emplace_back("KESTRIX_RENDERER", c.renderer);
    const kxtest::Outcome outcome = kxtest::RunCommand(command);
    EXPECT_EQ(outcome.exitCode, c.status);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, c.err);
    EXPECT_EQ(Exists("Kestrix.log"), !c.startedUp);
  }
}

}  // namespace
