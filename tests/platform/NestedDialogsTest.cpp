// Nested modal loops: a command handler ends its dialog and runs the next
// generation modally from inside itself; one Exit in the innermost unwinds
// them all.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/entry/Entry.h"
#include "platform/headless/ScriptedUser.h"
#include "platform/mfc/Afx.h"
#include "platform/win32/StatusBar.h"
#include "tests/platform/TestDialog.h"
#include "tests/support/PlatformState.h"

namespace {

// The one-shot status of the next generation, and which generation's command sets it.
std::string g_status;
// Generations count from 1, so 0 means that no command sets a status.
int g_statusFromGeneration = 0;
// Stack addresses of the first and the latest generation.
const char* g_firstFrame = nullptr;
const char* g_lastFrame = nullptr;

// Each generation lives on the stack of the previous one's command handler, so the depth of the
// nest is the depth of the stack.
class CNestDlg : public CDialog {
 public:
  explicit CNestDlg(int generation) : CDialog(kTestDialogId), m_generation(generation) {}

 protected:
  BOOL OnInitDialog() override {
    // The address of a local variable marks how deep the stack is when this generation starts.
    char frame;
    if (m_generation == 1) g_firstFrame = &frame;
    g_lastFrame = &frame;
    CDialog::OnInitDialog();
    // The test finds the bar by this id, which also lies in the range handed to RepositionBars
    // below.
    m_bar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR);
    const UINT indicator = 104;
    m_bar.SetIndicators(&indicator, 1);
    RECT client;
    GetClientRect(&client);
    m_bar.SetPaneInfo(0, 104, SBPS_NORMAL, client.right - 100);
    // The status is consumed by the first dialog that finds it. Clearing it is what keeps the
    // following generation's bar empty and in its default colour.
    if (!g_status.empty()) {
      m_bar.SendMessage(SB_SETBKCOLOR, 0, 0x000000FF);
      m_bar.SetPaneText(0, g_status.c_str());
      g_status.clear();
    }
    // Places the bars with ids from 0xE800 to 0xE8FF along the edges and gives what is left of the
    // client area to control 104, if there is one.
    RepositionBars(0xE800, 0xE8FF, 104);
    return TRUE;
  }
  // The status is set first so that the next generation finds it on initialisation. OnOK then
  // fixes this dialog's result as IDOK, but its DoModal can return only after the nested one has,
  // because this handler is still running.
  afx_msg void OnCommandGo() {
    if (m_generation == g_statusFromGeneration) g_status = "No trains.json File found\n";
    OnOK();
    CNestDlg next(m_generation + 1);
    next.DoModal();
  }
  DECLARE_MESSAGE_MAP()

 private:
  CStatusBar m_bar;
  int m_generation;
};

BEGIN_MESSAGE_MAP(CNestDlg, CDialog)
ON_BN_CLICKED(1005, &CNestDlg::OnCommandGo)
END_MESSAGE_MAP()

struct Shown {
  HWND dialog;
  std::string status;
  COLORREF colour;
  // Counts this dialog as well, so 1 means that no earlier generation is visible.
  int visibleDialogs;
  int earlierDialogsLeft;  // earlier generations whose windows still exist
};

class NestedDialogsTest : public kxtest::PlatformStateTest {
 protected:
  void SetUp() override {
    PlatformStateTest::SetUp();
    platform::SetRenderer(&user_);
    // The global outlives a single test, so a status left over must not reach the next one.
    g_status.clear();
    user_.OnDialogShown([this](HWND dialog) {
      HWND bar = GetDlgItem(dialog, AFX_IDW_STATUS_BAR);
      int visible = 0;
      int left = 0;
      // Every new dialog is compared with all earlier ones. Stopping after ten spares the run of
      // ten thousand generations about 50 million checks.
      if (shown_.size() < 10) {
        for (const Shown& s : shown_) {
          visible += IsWindowVisible(s.dialog);
          left += IsWindow(s.dialog);
        }
      }
      shown_.push_back(Shown{dialog, platform::GetStatusBarParts(bar).at(0).text, platform::GetStatusBarBkColor(bar),
                             visible + IsWindowVisible(dialog), left});
    });
  }
  void TearDown() override { platform::SetRenderer(nullptr); }

  platform::ScriptedUser user_;
  std::vector<Shown> shown_;
};

// Four presses open generations 2 to 5 and Exit closes the fifth. Generation 2 sets the status, so
// generation 3 shows it, which is index 2 of shown_.
TEST_F(NestedDialogsTest, FiveGenerationsEndWithOneExitAndAStatusShowsOnce) {
  g_statusFromGeneration = 2;
  user_.PressButton(1005).PressButton(1005).PressButton(1005).PressButton(1005).PressExit().PressButton(1005);
  CNestDlg first(1);
  // The first generation was ended by its command's OnOK.
  EXPECT_EQ(first.DoModal(), IDOK);
  ASSERT_EQ(shown_.size(), 5u);
  for (std::size_t i = 0; i < shown_.size(); ++i) {
    SCOPED_TRACE(i);
    bool statusShown = i == 2;
    EXPECT_EQ(shown_[i].status, statusShown ? "No trains.json File found\n" : "");
    EXPECT_EQ(shown_[i].colour, statusShown ? COLORREF{0x000000FF} : COLORREF{CLR_DEFAULT});
    EXPECT_EQ(shown_[i].visibleDialogs, 1);  // only the innermost is shown
    // An ended generation's windows went with it: the nest holds one generation's.
    EXPECT_EQ(shown_[i].earlierDialogsLeft, 0);
    EXPECT_FALSE(IsWindow(shown_[i].dialog));
  }
  // The press after Exit was never acted on: the nest had ended.
  EXPECT_FALSE(user_.ScriptDone());
  EXPECT_TRUE(user_.Failures().empty());
}

TEST_F(NestedDialogsTest, StatusBarLiesAlongTheBottomWithItsPane) {
  RECT client{}, bar{};
  std::vector<platform::StatusBarPart> parts;
  user_.OnDialogShown([&](HWND dialog) {
    GetClientRect(dialog, &client);
    bar = platform::GetChildRect(GetDlgItem(dialog, AFX_IDW_STATUS_BAR));
    parts = platform::GetStatusBarParts(GetDlgItem(dialog, AFX_IDW_STATUS_BAR));
  });
  // With no actions in the script the dialog is shown and then ends by itself, which is enough to
  // take the measurements.
  CNestDlg(1).DoModal();
  EXPECT_EQ(bar.bottom, client.bottom);
  EXPECT_EQ(bar.right, client.right);
  EXPECT_EQ(bar.bottom - bar.top, platform::kStatusBarHeight);
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_EQ(parts[0].right, client.right - 100);
}

// Returning FALSE tells the framework not to start a main message loop, so the program ends when
// the outermost dialog does.
class CNestApp : public CWinApp {
 public:
  BOOL InitInstance() override {
    CNestDlg dlg(1);
    m_pMainWnd = &dlg;
    dlg.DoModal();
    return FALSE;
  }
};

TEST_F(NestedDialogsTest, TenThousandGenerationsInOneRun) {
  constexpr int kGenerations = 10000;
  // The command of the last generation but one sets the status, so it must appear in the very last
  // dialog, after 9999 presses.
  g_statusFromGeneration = kGenerations - 1;
  for (int i = 1; i < kGenerations; ++i) user_.PressButton(1005);
  user_.PressExit();
  // Constructing the object registers it as the running application, which AfxWinMain then looks
  // up.
  CNestApp app;
  EXPECT_EQ(AfxWinMain(0, nullptr), 0);
  ASSERT_EQ(shown_.size(), std::size_t{kGenerations});
  EXPECT_EQ(shown_.back().status, "No trains.json File found\n");
  EXPECT_TRUE(user_.ScriptDone());
  // The stack grows downwards here, so the first address is the higher one; 10000 generations are
  // 9999 steps apart.
  std::printf("user-interface stack per generation: %td bytes\n", (g_firstFrame - g_lastFrame) / (kGenerations - 1));
}

}  // namespace
