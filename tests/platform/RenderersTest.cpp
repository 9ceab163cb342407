// The renderers by name: each name opens its own, any other none, with a
// reason that names those there are.
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/entry/Renderers.h"
#include "platform/mfc/CDialog.h"
#include "tests/platform/TestDialog.h"
#include "tests/support/PlatformState.h"

namespace {

// Without DISPLAY for the case, so that FLTK's renderer finds no display to
// open; the test's own is put back afterwards.
class RenderersTest : public kxtest::PlatformStateTest {
 protected:
  void SetUp() override {
    PlatformStateTest::SetUp();
    if (const char* display = std::getenv("DISPLAY")) display_ = display;
    unsetenv("DISPLAY");
  }
  void TearDown() override {
    platform::SetRenderer(nullptr);
    if (display_) setenv("DISPLAY", display_->c_str(), 1);
  }

 private:
  std::optional<std::string> display_;
};

TEST_F(RenderersTest, ANameThatOpensNoneSaysWhy) {
  const struct {
    const char* name;
    const char* why;
  } cases[] = {
      {"", "no X display: DISPLAY is not set"},  // the first, FLTK's
      {"fltk", "no X display: DISPLAY is not set"},
      {"qt", "no renderer \"qt\" (this build has fltk and scripted)"},
      {"fl", "no renderer \"fl\" (this build has fltk and scripted)"},
      {"scripted ", "no renderer \"scripted \" (this build has fltk and scripted)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string why;
    EXPECT_EQ(platform::OpenRenderer(c.name, &why), nullptr);
    EXPECT_EQ(why, c.why);
  }
}

TEST_F(RenderersTest, TheScriptedUserClosesEachDialogAsItShows) {
  std::string why;
  const std::unique_ptr<platform::Renderer> renderer = platform::OpenRenderer("scripted", &why);
  ASSERT_NE(renderer, nullptr) << why;
  platform::SetRenderer(renderer.get());
  CDialog dialog(kTestDialogId);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.m_hWnd, nullptr);
}

}  // namespace
