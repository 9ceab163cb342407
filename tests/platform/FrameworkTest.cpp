// Framework classes on the window model: message-map dispatch, data exchange
// and what user input does inside a modal loop.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/headless/ScriptedUser.h"
#include "platform/mfc/Afx.h"
#include "platform/win32/DialogTemplate.h"
#include "platform/win32/Monitor.h"
#include "tests/platform/TestDialog.h"
#include "tests/support/PlatformState.h"

namespace {

class CRecordingDlg : public CDialog {
 public:
  CRecordingDlg() : CDialog(kTestDialogId) {}

  std::vector<std::string> log;
  CString m_static;
  CString m_combo;
  char m_buffer[5] = "";
  bool useBuffer = false;
  RECT placeAtGo{};  // the window rectangle as the last "Go" found it

 protected:
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, 1004, m_static);
    if (useBuffer) {
      DDX_Text(pDX, 1007, m_buffer, sizeof m_buffer);
    } else {
      DDX_Text(pDX, 1007, m_combo);
    }
  }
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    for (const char* item : {"03", "01", "02"}) {
      GetDlgItem(1007)->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    }
    return TRUE;
  }
  afx_msg void OnPaint() {
    log.push_back(IsIconic() ? "Paint iconic" : "Paint");
    CDialog::OnPaint();
  }
  afx_msg HCURSOR OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(0x1234); }
  afx_msg void OnGo() {
    log.push_back("Go");
    GetWindowRect(&placeAtGo);
  }
  afx_msg void OnSelChange() {
    CWnd* combo = GetDlgItem(1007);
    char text[8];
    combo->SendMessage(CB_GETLBTEXT, combo->SendMessage(CB_GETCURSEL), reinterpret_cast<LPARAM>(text));
    log.push_back(std::string("SelChange ") + text);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRecordingDlg, CDialog)
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
ON_BN_CLICKED(1005, &CRecordingDlg::OnGo)
ON_CBN_SELCHANGE(1007, &CRecordingDlg::OnSelChange)
END_MESSAGE_MAP()

class FrameworkTest : public kxtest::PlatformStateTest {
 protected:
  void SetUp() override {
    PlatformStateTest::SetUp();
    platform::SetRenderer(&user_);
  }
  void TearDown() override { platform::SetRenderer(nullptr); }

  static std::string Text(HWND hWnd) {
    char buffer[64];
    GetWindowTextA(hWnd, buffer, sizeof buffer);
    return buffer;
  }

  platform::ScriptedUser user_;
};

struct InputCase {
  const char* name;
  std::function<void(platform::ScriptedUser&)> script;
  INT_PTR result;
  std::vector<std::string> log;
};

// Names the case in the test list.
void PrintTo(const InputCase& c, std::ostream* os) { *os << c.name; }

class ModalInputTest : public FrameworkTest, public ::testing::WithParamInterface<InputCase> {};

TEST_P(ModalInputTest, InputReachesTheHandlersOfTheMessageMap) {
  GetParam().script(user_);
  CRecordingDlg dlg;
  EXPECT_EQ(dlg.DoModal(), GetParam().result);
  EXPECT_EQ(dlg.log, GetParam().log);
  EXPECT_TRUE(user_.Failures().empty());
  EXPECT_EQ(dlg.m_hWnd, nullptr);
}

using platform::ScriptedUser;

INSTANTIATE_TEST_SUITE_P(
    Script, ModalInputTest,
    ::testing::Values(
        InputCase{"ClickThenExit", [](ScriptedUser& u) { u.PressButton(1005).PressExit(); }, IDCANCEL, {"Paint", "Go"}},
        InputCase{"EnterPressesTheDefaultButton", [](ScriptedUser& u) { u.PressEnter(); }, IDCANCEL, {"Paint", "Go"}},
        InputCase{"PickSelectsAndNotifies",
                  [](ScriptedUser& u) { u.PickItem(1007, "02"); },
                  IDCANCEL,
                  {"Paint", "SelChange 02"}},
        InputCase{"CommandsMatchIdAndNotification",
                  [](ScriptedUser& u) {
                    u.SendCommand(MAKEWPARAM(1007, BN_CLICKED), 0)
                        .SendCommand(MAKEWPARAM(1005, CBN_SELCHANGE), 0)
                        .SendCommand(MAKEWPARAM(1005, BN_CLICKED), 0);
                  },
                  IDCANCEL,
                  {"Paint", "Go"}},
        InputCase{"OkEndsWithIdok", [](ScriptedUser& u) { u.PressButton(IDOK).PressButton(1005); }, IDOK, {"Paint"}},
        InputCase{"CloseBoxCancels", [](ScriptedUser& u) { u.CloseWindow().PressButton(1005); }, IDCANCEL, {"Paint"}},
        InputCase{"EscapeCancels", [](ScriptedUser& u) { u.PressEscape().PressButton(1005); }, IDCANCEL, {"Paint"}},
        InputCase{"MinimisedPaint",
                  [](ScriptedUser& u) { u.Minimize().Restore(); },
                  IDCANCEL,
                  {"Paint", "Paint iconic", "Paint"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A move of the user's puts the dialog there, keeping its size.
TEST_F(FrameworkTest, MoveInputPutsTheDialogThere) {
  user_.MoveDialog(70, -80).PressButton(1005);
  CRecordingDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  ASSERT_EQ(dlg.log, (std::vector<std::string>{"Paint", "Go"}));
  const platform::DialogTemplate* tmpl = platform::FindDialogTemplate(kTestDialogId);
  ASSERT_NE(tmpl, nullptr);
  const RECT size = platform::DialogRectToPixels(0, 0, tmpl->cx, tmpl->cy);
  EXPECT_EQ(dlg.placeAtGo.left, 70);
  EXPECT_EQ(dlg.placeAtGo.top, -80);
  EXPECT_EQ(dlg.placeAtGo.right, 70 + size.right);
  EXPECT_EQ(dlg.placeAtGo.bottom, -80 + size.bottom);
}

struct CentreCase {
  const char* name;
  RECT work;
  int width, height;  // the window's
  POINT expected;     // its top-left corner, centred
};

void PrintTo(const CentreCase& c, std::ostream* os) { *os << c.name; }

class CenterWindowTest : public FrameworkTest, public ::testing::WithParamInterface<CentreCase> {};

TEST_P(CenterWindowTest, CentresOnTheWorkAreaKeepingTheTopLeftInIt) {
  const CentreCase& c = GetParam();
  user_.SetScreen(platform::ScreenAreas{{0, 0, 1280, 800}, c.work});
  HWND window = CreateWindowExA(0, "#32770", "", WS_POPUP, 5, 6, c.width, c.height, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  CWnd::FromHandle(window)->CenterWindow();
  RECT place{};
  GetWindowRect(window, &place);
  EXPECT_EQ(place.left, c.expected.x);
  EXPECT_EQ(place.top, c.expected.y);
  EXPECT_EQ(place.right - place.left, c.width);
  EXPECT_EQ(place.bottom - place.top, c.height);
  DestroyWindow(window);
}

INSTANTIATE_TEST_SUITE_P(WorkAreas, CenterWindowTest,
                         ::testing::Values(CentreCase{"WholeScreen", {0, 0, 1280, 800}, 627, 515, {326, 142}},
                                           // Panels at the left and the top.
                                           CentreCase{"BesidePanels", {64, 32, 1280, 800}, 627, 515, {358, 158}},
                                           // Larger than the work area: its top-left corner there.
                                           CentreCase{"LargerThanTheWorkArea", {0, 32, 1280, 800}, 1400, 900, {0, 32}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The one monitor is the renderer's screen; without a renderer there is none.
TEST_F(FrameworkTest, TheMonitorIsTheRenderersScreen) {
  user_.SetScreen(platform::ScreenAreas{{0, 0, 1280, 800}, {0, 32, 1240, 800}});
  HMONITOR monitor = MonitorFromWindow(nullptr, MONITOR_DEFAULTTONULL);
  ASSERT_NE(monitor, nullptr);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetMonitorInfoA(monitor, &info));
  EXPECT_EQ(info.rcMonitor.right, 1280);
  EXPECT_EQ(info.rcMonitor.bottom, 800);
  EXPECT_EQ(info.rcWork.top, 32);
  EXPECT_EQ(info.rcWork.right, 1240);
  EXPECT_EQ(info.dwFlags, DWORD{MONITORINFOF_PRIMARY});
  info.cbSize = sizeof info - 1;
  EXPECT_FALSE(GetMonitorInfoA(monitor, &info));
  info.cbSize = sizeof info;
  EXPECT_FALSE(GetMonitorInfoA(nullptr, &info));
  platform::SetRenderer(nullptr);
  EXPECT_EQ(MonitorFromWindow(nullptr, MONITOR_DEFAULTTOPRIMARY), nullptr);
  EXPECT_FALSE(GetMonitorInfoA(monitor, &info));
}

// Without a renderer there is no screen to centre on: the window stays.
TEST_F(FrameworkTest, CenterWindowWithoutAScreenLeavesTheWindow) {
  platform::SetRenderer(nullptr);
  HWND window = CreateWindowExA(0, "#32770", "", WS_POPUP, 5, 6, 100, 50, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  CWnd::FromHandle(window)->CenterWindow();
  RECT place{};
  GetWindowRect(window, &place);
  EXPECT_EQ(place.left, 5);
  EXPECT_EQ(place.top, 6);
  DestroyWindow(window);
}

TEST_F(FrameworkTest, NonCommandMessagesUseTheirEntryOrTheWindowsOwnProcedure) {
  HWND seen = nullptr;
  user_.OnDialogShown([&](HWND dialog) {
    seen = dialog;
    EXPECT_EQ(SendMessageA(dialog, WM_QUERYDRAGICON, 0, 0), 0x1234);
    SendMessageA(dialog, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Renamed"));
    EXPECT_EQ(Text(dialog), "Renamed");
  });
  CRecordingDlg dlg;
  dlg.DoModal();
  EXPECT_NE(seen, nullptr);
  EXPECT_FALSE(IsWindow(seen));
}

TEST_F(FrameworkTest, DataExchangeLoadsTheControlsOnInit) {
  std::string shownStatic, shownCombo;
  user_.OnDialogShown([&](HWND dialog) {
    shownStatic = Text(GetDlgItem(dialog, 1004));
    shownCombo = Text(GetDlgItem(dialog, 1007));
  });
  CRecordingDlg dlg;
  dlg.m_static = "C:\\Sim";
  dlg.m_combo = "02";
  dlg.DoModal();
  EXPECT_EQ(shownStatic, "C:\\Sim");
  EXPECT_EQ(shownCombo, "02");
}

TEST_F(FrameworkTest, OkSavesTheControlTextsIntoTheMembers) {
  user_.TypeText(1004, "changed").TypeText(1007, "typed").PressButton(IDOK);
  CRecordingDlg dlg;
  dlg.m_combo = "02";
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_static, "changed");
  EXPECT_EQ(dlg.m_combo, "typed");
}

TEST_F(FrameworkTest, CancelSavesNothing) {
  user_.TypeText(1007, "typed").PressExit();
  CRecordingDlg dlg;
  dlg.m_combo = "02";
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(dlg.m_combo, "02");
}

TEST_F(FrameworkTest, DataExchangeIntoACharBufferIsBoundedByItsWidth) {
  user_.TypeText(1007, "abcdefg").PressButton(IDOK);
  CRecordingDlg dlg;
  dlg.useBuffer = true;
  dlg.DoModal();
  EXPECT_STREQ(dlg.m_buffer, "abcd");
}

TEST_F(FrameworkTest, GetDlgItemGivesOneTemporaryObjectPerControl) {
  CWnd* first = nullptr;
  CWnd* second = nullptr;
  HWND combo = nullptr;
  user_.OnDialogShown([&](HWND dialog) {
    CWnd* wnd = CWnd::FromHandle(dialog);
    first = wnd->GetDlgItem(1007);
    second = wnd->GetDlgItem(1007);
    combo = GetDlgItem(dialog, 1007);
  });
  CRecordingDlg dlg;
  dlg.DoModal();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_NE(combo, nullptr);
}

TEST_F(FrameworkTest, ScriptProblemsAreRecordedAndTheRunStillEnds) {
  user_.PressButton(4711).PickItem(1007, "12").AnswerFolderBrowser("/x").PressButton(1005);
  CRecordingDlg dlg;
  dlg.DoModal();
  EXPECT_EQ(user_.Failures().size(), 3u);
  EXPECT_EQ(dlg.log, (std::vector<std::string>{"Paint", "Go"}));
}

TEST_F(FrameworkTest, MissingTemplateFailsTheModalRun) {
  CDialog dlg(4711);
  EXPECT_EQ(dlg.DoModal(), -1);
  EXPECT_EQ(user_.DialogsShown(), 0);
}

TEST_F(FrameworkTest, DataExchangeWithAMissingControlAbortsLoudly) {
  struct CBadDlg : CDialog {
    CBadDlg() : CDialog(kTestDialogId) {}
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, 4711, text); }
    CString text;
  };
  EXPECT_DEATH(
      {
        CBadDlg dlg;
        dlg.DoModal();
      },
      "no control with id 4711");
}

}  // namespace
