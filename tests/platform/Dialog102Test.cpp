// Dialog template 102 (IDD_KESTRIX_DIALOG) as registered by the program's resources, converted to pixels.
#include <string>

#include <gtest/gtest.h>

#include "platform/win32/DialogTemplate.h"
#include "platform/win32/Icon.h"
#include "platform/win32/Metrics.h"
#include "platform/win32/Paint.h"
#include "platform/win32/Resource.h"
#include "platform/win32/Window.h"
#include "res/Resource.h"
#include "tests/support/PlatformState.h"

namespace {

using DialogUnitsTest = kxtest::PlatformStateTest;

// The expected numbers follow from 6/4 pixels per unit across and 13/8 down: 418 * 6 / 4 is 627,
// and 52 * 13 / 8 is 84.5, which a plain integer division would cut to 84.
TEST_F(DialogUnitsTest, ConvertWithTheBaseUnitsOfTheDialogFontRoundingAsMulDiv) {
  EXPECT_EQ(platform::DialogUnitsToPixelsX(418), 627);
  EXPECT_EQ(platform::DialogUnitsToPixelsY(317), 515);  // 515.125
  EXPECT_EQ(platform::DialogUnitsToPixelsX(123), 185);  // 184.5 rounds up
  EXPECT_EQ(platform::DialogUnitsToPixelsY(52), 85);    // 84.5 rounds up
  EXPECT_EQ(platform::DialogUnitsToPixelsY(13), 21);    // 21.125
}

// Builds the windows of the dialog from its registered template before each test and destroys them
// afterwards. If an assertion in SetUp fails, gtest skips the test body, so the tests use tmpl_
// and dialog_ without checking them.
class Dialog102Test : public kxtest::PlatformStateTest {
 protected:
  void SetUp() override {
    PlatformStateTest::SetUp();
    tmpl_ = platform::FindDialogTemplate(IDD_KESTRIX_DIALOG);
    ASSERT_NE(tmpl_, nullptr);
    dialog_ = platform::CreateDialogWindows(*tmpl_, nullptr);
    ASSERT_NE(dialog_, nullptr);
  }
  void TearDown() override { DestroyWindow(dialog_); }

  static std::string Text(HWND hWnd) {
    char buffer[128];
    GetWindowTextA(hWnd, buffer, sizeof buffer);
    return buffer;
  }
  static std::string ClassOf(HWND hWnd) {
    char buffer[32];
    GetClassNameA(hWnd, buffer, sizeof buffer);
    return buffer;
  }

  const platform::DialogTemplate* tmpl_ = nullptr;
  HWND dialog_ = nullptr;
};

TEST_F(Dialog102Test, FrameHasCaptionFontStylesAndClientSize) {
  EXPECT_EQ(Text(dialog_), "Kestrix");
  EXPECT_STREQ(platform::GetDialogFont(dialog_).face, "MS Shell Dlg");
  EXPECT_EQ(platform::GetDialogFont(dialog_).pointSize, 8);
  // The leading 0x90 is WS_POPUP with WS_VISIBLE. The template thus asks for a visible window, and
  // the hidden state checked below comes from how the dialog is created.
  EXPECT_EQ(tmpl_->style, DWORD{0x90CB00C8});
  EXPECT_EQ(tmpl_->exStyle, DWORD{0x00040000});
  EXPECT_FALSE(IsWindowVisible(dialog_));  // shown by the modal loop, after initialisation
  RECT client;
  GetClientRect(dialog_, &client);
  EXPECT_EQ(client.right, 627);
  EXPECT_EQ(client.bottom, 515);
}

TEST_F(Dialog102Test, ControlsComeInTemplateOrderAtTheirPixelPositions) {
  int count = 0;
  // GW_CHILD gives the first child and GW_HWNDNEXT its next sibling, so the walk counts direct
  // children only.
  for (HWND c = GetWindow(dialog_, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) ++count;
  EXPECT_EQ(count, 29);
  HWND first = GetWindow(dialog_, GW_CHILD);
  EXPECT_EQ(GetDlgCtrlID(first), IDC_CONVERT);
  EXPECT_EQ(Text(first), "Convert to xlsx and Check \"Wait\" and \"Stock\"");
  // WS_CHILD, WS_VISIBLE and WS_TABSTOP, with BS_DEFPUSHBUTTON in the low bits.
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrA(first, GWL_STYLE)), DWORD{0x50010001});

  struct Expected {
    int id;
    const char* className;
    RECT rect;
  };
  // Position and size are converted and rounded separately, then added. For IDC_FOLDER_TEXT the
  // top is 17 * 13 / 8 = 27.625, so 28, and the height 12 * 13 / 8 = 19.5, so 20, which puts the
  // bottom at 48. Converting the bottom edge itself, 29 units, would give 47.
  const Expected expected[] = {
      {IDC_CONVERT, "Button", {185, 403, 443, 424}},     // 123,248 172x13
      {IDCANCEL, "Button", {464, 403, 539, 424}},        // 309,248 50x13
      {IDC_FOLDER_TEXT, "Static", {224, 28, 488, 48}},   // 149,17 176x12
      {IDC_COL_TYPE, "ComboBox", {110, 119, 157, 217}},  // 73,73 31x60
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.id);
    HWND control = GetDlgItem(dialog_, e.id);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(ClassOf(control), e.className);
    RECT r = platform::GetChildRect(control);
    EXPECT_EQ(r.left, e.rect.left);
    EXPECT_EQ(r.top, e.rect.top);
    EXPECT_EQ(r.right, e.rect.right);
    EXPECT_EQ(r.bottom, e.rect.bottom);
  }
  EXPECT_EQ(Text(GetDlgItem(dialog_, IDC_FOLDER_TEXT)), "Choose folder containg json file");
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrA(GetDlgItem(dialog_, IDC_COL_TRAINNAME), GWL_STYLE)),
            DWORD{0x50210102});
}

TEST_F(Dialog102Test, IconIsLoadedAndDrawnIntoThePaintRecord) {
  HICON icon = LoadIconA(nullptr, MAKEINTRESOURCEA(IDR_MAINFRAME));
  ASSERT_NE(icon, nullptr);
  // Loading the same icon again must give the same handle, not a second copy.
  EXPECT_EQ(LoadIconA(nullptr, MAKEINTRESOURCEA(IDR_MAINFRAME)), icon);
  EXPECT_FALSE(platform::GetIconImages(icon).empty());
  EXPECT_EQ(LoadIconA(nullptr, MAKEINTRESOURCEA(4711)), nullptr);
  EXPECT_EQ(GetSystemMetrics(SM_CXICON), 32);
  EXPECT_EQ(GetSystemMetrics(SM_CYICON), 32);

  PAINTSTRUCT ps;
  HDC dc = BeginPaint(dialog_, &ps);
  // The place centres a 32 by 32 icon in the 627 by 515 client area: (627 - 32 + 1) / 2 is 298 and
  // (515 - 32 + 1) / 2 is 242.
  EXPECT_TRUE(DrawIcon(dc, 298, 242, icon));
  EndPaint(dialog_, &ps);
  // The record has to outlast EndPaint, as it is read only after the paint is over.
  auto painted = platform::GetPaintedIcons(dialog_);
  ASSERT_EQ(painted.size(), 1u);
  EXPECT_EQ(painted[0].x, 298);
  EXPECT_EQ(painted[0].y, 242);
  EXPECT_EQ(painted[0].icon, icon);
  // The next paint starts a fresh record.
  SendMessageA(dialog_, WM_PAINT, 0, 0);
  EXPECT_TRUE(platform::GetPaintedIcons(dialog_).empty());
}

}  // namespace
