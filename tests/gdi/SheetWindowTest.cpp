// The spreadsheet application made visible through its Automation objects, as
// the program's conversion does, beside a window standing in for the
// program's dialog: the application's own window appears beside it, titled
// with the workbook, shows the cells written, keeps the dialog busy at each
// frame and goes at Quit.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

#include "platform/gdi/SheetWindow.h"
#include "platform/gdi/SheetWindowViews.h"
#include "platform/spreadsheet/ApplicationStatus.h"
#include "platform/spreadsheet/ApplicationView.h"
#include "platform/spreadsheet/WindowPlacement.h"
#include "tests/spreadsheet/support/AutomationClient.h"

namespace kxtest {
namespace {

using platform::gdi::SheetWindow;

constexpr RECT kDialogPlace{40, 40, 440, 540};
constexpr LONG kRed = 0x0000FF;    // the application's BGR integers
constexpr LONG kGreen = 0x50B000;  // RGB 0, 176, 80

// A top-level window of the thread standing in for the program's dialog: it
// counts the messages that reach it. A pop-up, without a caption: Wine on an
// X display without a window manager takes two seconds to take a captioned
// window away, and a window of the test needs none.
class StandInDialog {
 public:
  struct Received {
    int input = 0;  // mouse, keyboard, close requests
    int paints = 0;
    int own = 0;  // WM_APP
  };

  StandInDialog() {
    static const ATOM windowClass = [] {
      WNDCLASSEXW c{};
      c.cbSize = sizeof c;
      c.lpfnWndProc = Procedure;
      c.hInstance = GetModuleHandleW(nullptr);
      c.hCursor = LoadCursor(nullptr, IDC_ARROW);
      c.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
      c.lpszClassName = L"KestrixTestDialog";
      return RegisterClassExW(&c);
    }();
    window_ = CreateWindowExW(0, reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(windowClass)), L"Kestrix",
                              WS_POPUP | WS_BORDER, kDialogPlace.left, kDialogPlace.top,
                              kDialogPlace.right - kDialogPlace.left, kDialogPlace.bottom - kDialogPlace.top, nullptr,
                              nullptr, GetModuleHandleW(nullptr), &received_);
    ShowWindow(window_, SW_SHOW);
    UpdateWindow(window_);
    received_ = Received{};
  }
  ~StandInDialog() { DestroyWindow(window_); }

  HWND Handle() const { return window_; }
  const Received& Got() const { return received_; }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE)
      SetWindowLongPtrW(window, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    auto* received = reinterpret_cast<Received*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (received != nullptr) {
      if ((message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) || (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
          message == WM_CLOSE || message == WM_SYSCOMMAND)
        ++received->input;
      if (message == WM_PAINT) ++received->paints;
      if (message == WM_APP) ++received->own;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }

  Received received_;
  HWND window_ = nullptr;
};

BOOL CALLBACK FindSheetWindow(HWND window, LPARAM found) {
  if (SheetWindow::FromHandle(window) == nullptr) return TRUE;
  *reinterpret_cast<SheetWindow**>(found) = SheetWindow::FromHandle(window);
  return FALSE;
}

// The application's window among the thread's; nullptr while there is none.
SheetWindow* ShownSheetWindow() {
  SheetWindow* found = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindSheetWindow, reinterpret_cast<LPARAM>(&found));
  return found;
}

// Takes every message left in the thread's queue to its window.
void DispatchQueued() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

bool Overlap(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// Pixels of the window's cell (inside its grid lines) that pass the test.
int CountInCell(HWND window, const platform::spreadsheet::SheetPicture::Box& box,
                const std::function<bool(COLORREF)>& test) {
  HDC dc = GetDC(window);
  int count = 0;
  for (int y = box.y + 1; y < box.y + box.h - 2; ++y)
    for (int x = box.x + 1; x < box.x + box.w - 2; ++x) {
      const COLORREF c = GetPixel(dc, x, y);
      count += c != CLR_INVALID && test(c) ? 1 : 0;
    }
  ReleaseDC(window, dc);
  return count;
}
bool IsRed(COLORREF c) { return GetRValue(c) > 180 && GetGValue(c) < 90 && GetBValue(c) < 90; }
bool IsGreen(COLORREF c) { return GetGValue(c) > 120 && GetRValue(c) < 90 && GetBValue(c) < 140; }

// Each case: the process-start state, the views installed, the queue empty,
// a stand-in dialog shown, one application started.
class GdiSheetWindowTest : public SpreadsheetTest {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0')
      GTEST_SKIP() << "no DISPLAY: Wine makes windows only on an X display (run the tests under Xvfb)";
    before_ = platform::spreadsheet::SetApplicationViews(&views_);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
    dialog_.emplace();
    SpreadsheetTest::SetUp();
  }
  void TearDown() override {
    if (!dialog_) return;
    SpreadsheetTest::TearDown();
    dialog_.reset();
    platform::spreadsheet::SetApplicationViews(before_);
  }

  // Makes the application visible: its first frame.
  void MakeVisible() { ASSERT_EQ(Put(application_, OLESTR("Visible"), Bool(true)), S_OK); }
  // Cheap Automation calls until the application has shown a frame that
  // passes the test (frames are due 20 times a second while calls arrive).
  bool CallUntilFrame(const std::function<bool(const SheetWindow&)>& shown) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
      VARIANT visible;
      VariantInit(&visible);
      Call(application_, OLESTR("Visible"), DISPATCH_PROPERTYGET, {}, &visible);
      if (const SheetWindow* window = ShownSheetWindow(); window != nullptr && shown(*window)) return true;
    }
    return false;
  }

  platform::gdi::SheetWindowViews views_;
  platform::spreadsheet::ApplicationViews* before_ = nullptr;
  std::optional<StandInDialog> dialog_;
};

TEST_F(GdiSheetWindowTest, ShowsTheCellsBesideTheDialogAndGoesAtQuit) {
  MakeVisible();
  Ref workbook(Open(workbookPath_));
  ASSERT_NE(workbook.get(), nullptr);
  Ref sheet(SheetOf(workbook));
  struct Written {
    LONG row, column;
    const char* text;
    LONG colour;
  };
  const Written cells[] = {{2, 2, "RED RED", kRed}, {3, 3, "GREEN", kGreen}};
  for (const Written& cell : cells) {
    Ref range(GetObject(sheet, OLESTR("Cells"), {Long(cell.row), Long(cell.column)}));
    ASSERT_EQ(Put(range, OLESTR("Value"), Text(U16(cell.text))), S_OK);
    Ref font(GetObject(range, OLESTR("Font")));
    ASSERT_EQ(Put(font, OLESTR("Color"), Long(cell.colour)), S_OK);
    ASSERT_EQ(Put(font, OLESTR("Bold"), Bool(true)), S_OK);
  }
  Ref selected(GetObject(sheet, OLESTR("Cells"), {Long(4), Long(2)}));
  ASSERT_EQ(Call(selected, OLESTR("Select"), DISPATCH_METHOD), S_OK);
  ASSERT_TRUE(CallUntilFrame([](const SheetWindow& w) {
    return w.Picture().StatusText().find("Selected: B4") != std::string::npos;
  })) << "no frame showed the cells written";

  SheetWindow* window = ShownSheetWindow();
  ASSERT_NE(window, nullptr);
  const HWND handle = window->Handle();
  wchar_t title[64] = {};
  GetWindowTextW(handle, title, 64);
  EXPECT_STREQ(title, L"trains.xlsx");
  EXPECT_TRUE(IsWindowVisible(handle));
  EXPECT_NE(GetActiveWindow(), handle) << "the application's window took the activation from the dialog";

  // Beside the dialog, within the work area.
  RECT place{}, dialog{}, work{};
  GetWindowRect(handle, &place);
  GetWindowRect(dialog_->Handle(), &dialog);
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_FALSE(Overlap(place, dialog));
  EXPECT_TRUE(Inside(place, work));
  const RECT expected = platform::spreadsheet::PlaceSheetWindow(&dialog, work);
  EXPECT_TRUE(EqualRect(&place, &expected));

  // The cells in their colours, where the picture says they are.
  const auto red = window->Picture().CellBox({2, 2});
  const auto green = window->Picture().CellBox({3, 3});
  ASSERT_TRUE(red && green);
  EXPECT_GT(CountInCell(handle, *red, IsRed), 8);
  EXPECT_EQ(CountInCell(handle, *red, IsGreen), 0);
  EXPECT_GT(CountInCell(handle, *green, IsGreen), 8);
  EXPECT_EQ(CountInCell(handle, *green, IsRed), 0);
  EXPECT_EQ(window->Picture().CellAt(1, 1).text, "RED RED");  // the grid's rows and columns from 1

  // Its close box does nothing; Quit takes it away.
  SendMessageW(handle, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_TRUE(IsWindow(handle));
  workbook.Reset();
  sheet.Reset();
  selected.Reset();
  ASSERT_EQ(Call(application_, OLESTR("Quit"), DISPATCH_METHOD), S_OK);
  EXPECT_FALSE(IsWindow(handle));
}

// The program's dialog, 627 x 515, centred on the test display (1280 x
// 1024, scripts/test-windows) leaves no room beside it for the window's
// least size: the window covers a strip along one of the dialog's sides,
// wholly in the work area, and every column it shows has its letter in view,
// the one cut by its edge too.
TEST_F(GdiSheetWindowTest, WithoutRoomBesideTheDialogItCoversItsSideAndShowsEveryLetter) {
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  constexpr int kWidth = 627, kHeight = 515;
  ASSERT_LT(work.right - work.left, kWidth + 2 * (16 + 500)) << "a display this wide leaves room on either side";
  ASSERT_LT(work.bottom - work.top, kHeight + 2 * (16 + 300)) << "a display this tall leaves room above and below";
  SetWindowPos(dialog_->Handle(), nullptr, work.left + (work.right - work.left - kWidth) / 2,
               work.top + (work.bottom - work.top - kHeight) / 2, kWidth, kHeight, SWP_NOZORDER | SWP_NOACTIVATE);
  MakeVisible();
  Ref workbook(Open(workbookPath_));
  ASSERT_NE(workbook.get(), nullptr);
  Ref stock(GetObject(application_, OLESTR("Cells"), {Long(5), Long(8)}));  // H5
  ASSERT_EQ(Call(stock, OLESTR("Select"), DISPATCH_METHOD), S_OK);
  ASSERT_TRUE(CallUntilFrame([](const SheetWindow& w) {
    return w.Picture().StatusText().find("Selected: H5") != std::string::npos;
  })) << "no frame showed the selection";

  SheetWindow* window = ShownSheetWindow();
  ASSERT_NE(window, nullptr);
  RECT place{}, dialog{};
  GetWindowRect(window->Handle(), &place);
  GetWindowRect(dialog_->Handle(), &dialog);
  const RECT expected = platform::spreadsheet::PlaceSheetWindow(&dialog, work);
  EXPECT_TRUE(EqualRect(&place, &expected));
  EXPECT_TRUE(Inside(place, work));
  EXPECT_GE(place.right - place.left, 500);
  EXPECT_TRUE(Overlap(place, dialog));
  // A strip along one side, less than half the dialog.
  RECT covered{};
  IntersectRect(&covered, &place, &dialog);
  const LONG coveredWidth = covered.right - covered.left, coveredHeight = covered.bottom - covered.top;
  EXPECT_TRUE((coveredHeight == kHeight && coveredWidth * 2 < kWidth) ||
              (coveredWidth == kWidth && coveredHeight * 2 < kHeight));

  const auto& columns = window->Picture().Columns();
  ASSERT_GE(columns.size(), 4u);
  EXPECT_LT(columns.back().shown, columns.back().size) << "no column is cut by the window's edge";
  HDC dc = GetDC(window->Handle());
  for (const auto& column : columns) {
    int ink = 0;
    for (int y = 2; y < platform::spreadsheet::SheetLayout::kColumnHeaderHeight - 2; ++y)
      for (int x = column.at + 1; x < column.at + column.shown - 1; ++x) {
        const COLORREF c = GetPixel(dc, x, y);
        ink += c != CLR_INVALID && GetRValue(c) < 150 && GetGValue(c) < 150 && GetBValue(c) < 150 ? 1 : 0;
      }
    EXPECT_GE(ink, 4) << "column " << platform::spreadsheet::ColumnLetters(column.number) << " shows no letter";
  }
  ReleaseDC(window->Handle(), dc);
}

// The icon drawn at its size on white, as 32-bit pixels.
std::vector<DWORD> Pixels(HICON icon, int size) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = size;
  info.bmiHeader.biHeight = -size;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ before = SelectObject(dc, bitmap);
  const RECT all{0, 0, size, size};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  DrawIconEx(dc, 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
  GdiFlush();
  std::vector<DWORD> pixels(static_cast<const DWORD*>(bits), static_cast<const DWORD*>(bits) + size * size);
  SelectObject(dc, before);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return pixels;
}

// The program's icon (this test program carries it as group 128, the
// program's id), not the system's default, big and small.
TEST_F(GdiSheetWindowTest, CarriesTheProgramsIcon) {
  MakeVisible();
  ASSERT_TRUE(CallUntilFrame([](const SheetWindow&) { return true; })) << "no frame showed the window";
  const HWND handle = ShownSheetWindow()->Handle();
  const HINSTANCE program = GetModuleHandleW(nullptr);
  const HICON fallback = LoadIcon(nullptr, IDI_APPLICATION);
  struct Size {
    int index, width, height;
    const char* name;
  };
  for (const Size& size :
       {Size{GCLP_HICON, SM_CXICON, SM_CYICON, "big"}, Size{GCLP_HICONSM, SM_CXSMICON, SM_CYSMICON, "small"}}) {
    const int pixels = GetSystemMetrics(size.width);
    ASSERT_EQ(pixels, GetSystemMetrics(size.height));
    const auto icon = reinterpret_cast<HICON>(GetClassLongPtrW(handle, size.index));
    ASSERT_NE(icon, nullptr) << "the window's class has no " << size.name << " icon";
    const auto expected =
        static_cast<HICON>(LoadImageW(program, MAKEINTRESOURCEW(128), IMAGE_ICON, pixels, pixels, LR_DEFAULTCOLOR));
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(Pixels(icon, pixels), Pixels(expected, pixels)) << "the " << size.name << " icon is not the program's";
    EXPECT_NE(Pixels(icon, pixels), Pixels(fallback, pixels)) << "the " << size.name << " icon is the system's";
    DestroyIcon(expected);
  }
}

TEST_F(GdiSheetWindowTest, AFrameDropsTheDialogsInputAndRepaintsItUnderTheWaitCursor) {
  MakeVisible();
  const HWND dialog = dialog_->Handle();
  RECT place{};
  GetWindowRect(dialog, &place);
  SetCursorPos((place.left + place.right) / 2, (place.top + place.bottom) / 2);
  PostMessageW(dialog, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
  PostMessageW(dialog, WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
  PostMessageW(dialog, WM_KEYDOWN, VK_ESCAPE, 0);
  PostMessageW(dialog, WM_CLOSE, 0, 0);
  PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
  PostMessageW(dialog, WM_APP, 0, 0);
  InvalidateRect(dialog, nullptr, TRUE);

  Ref workbook(Open(workbookPath_));  // a frame
  ASSERT_NE(workbook.get(), nullptr);

  EXPECT_EQ(dialog_->Got().input, 0) << "input reached the dialog inside the command";
  EXPECT_GT(dialog_->Got().paints, 0) << "the dialog's exposed part was not painted";
  EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_WAIT));
  // After the command: the input is gone, not queued; the program's own message waited.
  DispatchQueued();
  EXPECT_EQ(dialog_->Got().input, 0);
  EXPECT_EQ(dialog_->Got().own, 1);
}

}  // namespace
}  // namespace kxtest
