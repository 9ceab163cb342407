// Framework classes on the window model: message-map dispatch, data exchange
// and what user input does inside a modal loop.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/headless/ScriptedUser.h"
#include "platform/mfc/Afx.h"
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
  afx_msg void OnGo() { log.push_back("Go"); }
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
