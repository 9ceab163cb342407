// The icon: set on the dialog, drawn centred when minimised, and given as the
// drag cursor; the status bar's one pane along the bottom edge.
#include <gtest/gtest.h>

#include "platform/mfc/CStatusBar.h"
#include "platform/win32/Icon.h"
#include "platform/win32/Paint.h"
#include "platform/win32/Resource.h"
#include "platform/win32/StatusBar.h"
#include "platform/win32/Window.h"
#include "res/Resource.h"
#include "tests/app/ShellHarness.h"

namespace {

// Looks at the dialog each time it waits for the user, after what the
// previous action (minimising, restoring) has painted.
class WatchingUser : public platform::ScriptedUser {
 public:
  struct Seen {
    bool iconic;
    RECT client;
    std::vector<platform::PaintedIcon> icons;
  };
  std::vector<Seen> seen;

  platform::InputEvent WaitForInput(HWND dialog) override {
    Seen now{IsIconic(dialog) != FALSE, {}, platform::GetPaintedIcons(dialog)};
    GetClientRect(dialog, &now.client);
    seen.push_back(now);
    return ScriptedUser::WaitForInput(dialog);
  }
};

using PaintTest = WorkingDirectoryTest;

TEST_F(PaintTest, MinimisedDialogDrawsTheIconCentred) {
  WatchingUser user;
  user.Minimize().Restore();
  RunProgram(user);

  const HICON icon = LoadIconA(nullptr, MAKEINTRESOURCEA(IDR_MAINFRAME));
  ASSERT_NE(icon, nullptr);
  ASSERT_EQ(user.seen.size(), 3u);  // shown, minimised, restored
  const WatchingUser::Seen& minimised = user.seen[1];
  ASSERT_TRUE(minimised.iconic);
  ASSERT_EQ(minimised.icons.size(), 1u);
  const int width = minimised.client.right - minimised.client.left;
  const int height = minimised.client.bottom - minimised.client.top;
  EXPECT_EQ(minimised.icons[0].x, (width - 32 + 1) / 2);
  EXPECT_EQ(minimised.icons[0].y, (height - 32 + 1) / 2);
  EXPECT_EQ(minimised.icons[0].icon, icon);
  EXPECT_FALSE(user.seen[2].iconic);
  EXPECT_TRUE(user.seen[2].icons.empty());
}

TEST_F(PaintTest, DialogCarriesTheIconAndTheStatusPane) {
  platform::ScriptedUser user;
  HICON big = nullptr, small = nullptr, drag = nullptr;
  RECT client{}, bar{};
  std::vector<platform::StatusBarPart> parts;
  user.OnDialogShown([&](HWND dialog) {
    big = reinterpret_cast<HICON>(SendMessageA(dialog, WM_GETICON, ICON_BIG, 0));
    small = reinterpret_cast<HICON>(SendMessageA(dialog, WM_GETICON, ICON_SMALL, 0));
    drag = reinterpret_cast<HICON>(SendMessageA(dialog, WM_QUERYDRAGICON, 0, 0));
    GetClientRect(dialog, &client);
    HWND statusBar = GetDlgItem(dialog, AFX_IDW_STATUS_BAR);
    bar = platform::GetChildRect(statusBar);
    parts = platform::GetStatusBarParts(statusBar);
  });
  RunProgram(user);

  const HICON icon = LoadIconA(nullptr, MAKEINTRESOURCEA(IDR_MAINFRAME));
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(big, icon);
  EXPECT_EQ(small, icon);
  EXPECT_EQ(drag, icon);
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_EQ(parts[0].right, client.right - client.left - 100);
  EXPECT_EQ(bar.bottom, client.bottom);
  EXPECT_EQ(bar.left, client.left);
  EXPECT_EQ(bar.right, client.right);
}

}  // namespace
