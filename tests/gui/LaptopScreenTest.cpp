// The program with a display on a laptop's screen, 1280 x 800, on a private
// Xvfb: the first dialog opens centred; moved, the next generations open
// where the user put it, moved while busy converting too; the spreadsheet
// application's window beside it keeps a useful width, over the dialog's
// right side where the screen leaves no room beside it, wholly on the
// screen, and every column it shows has its letter in view. A simulated user
// acts on the real windows from FLTK timers, as the window manager and the
// user would.
// GoogleTest before X11, whose macros (None, Bool) would rename its names.
#include <gtest/gtest.h>

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ScreenCapture.h"
#include "SyntheticInput.h"
#include "platform/entry/Entry.h"
#include "platform/fltk/FltkRenderer.h"
#include "platform/fltk/SheetWindow.h"
#include "platform/spreadsheet/Install.h"
#include "platform/spreadsheet/WindowPlacement.h"
#include "platform/win32/DialogTemplate.h"
#include "platform/win32/Renderer.h"
#include "tests/gui/DisplayEnvironment.h"
#include "tests/gui/ProgramAtDisplayTest.h"
#include "tests/support/Files.h"
#include "tests/support/ProcessState.h"
#include "tests/support/TempFolder.h"
#include "tests/support/XvfbServer.h"

namespace {

using kxtest::Rgb;
using kxtest::ScreenCapture;

constexpr int kScreenWidth = 1280, kScreenHeight = 800;
kxtest::DisplayEnvironment* const gui = kxtest::AddDisplayEnvironment("1280x800x24");

constexpr int kTrains = 3000;
// Where the user drags the first dialog: 437 pixels are left on its right,
// fewer than the application's window needs; and where, the window over
// its side, the busy dialog during the conversion.
constexpr POINT kMovedTo{200, 100};
constexpr POINT kMovedWhileBusy{150, 90};

std::string TrainsJson() {
  std::string text = "{ \"trains\": [";
  for (int i = 0; i < kTrains; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "T%05d", i);
    text += i ? ",\n" : "\n";
    text += std::string("{\"name\": \"") + name +
            "\", \"entry\": \"Veloran Central\", \"timeIn\": \"06:02:00\", \"exit\": \"Ostbridge\", "
            "\"timeOut\": \"06:40:30\", \"type\": \"E\", \"wait\": \"T00000\", \"stock\": \"NONE\", \"notes\": \"\"}";
  }
  return text + "\n]\n}";
}

RECT ScreenRect(const Fl_Window* window) {
  return RECT{window->x(), window->y(), window->x() + window->w(), window->y() + window->h()};
}

POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

Fl_Window* WindowTitled(const char* title) {
  for (Fl_Window* w = Fl::first_window(); w != nullptr; w = Fl::next_window(w))
    if (w->shown() && w->label() != nullptr && std::string(w->label()) == title) return w;
  return nullptr;
}

bool IsLetterInk(Rgb c) { return c.r < 120 && c.g < 120 && c.b < 120; }

struct LaptopUser {
  enum class Stage { FirstDialog, Moved, Browser, ChosenDialog, Converting, Finished } stage = Stage::FirstDialog;
  std::string display;
  std::string shotFolder;
  unsigned long lastDialog = 0;
  std::vector<RECT> dialogs;  // each generation's place as it showed

  bool movedWhileBusy = false;
  RECT sheetRect{};
  bool lettersLooked = false;
  std::vector<std::string> columnsWithoutLetter;
  int columnsShown = 0;
  bool lastColumnCut = false;  // by the window's edge

  Fl_Window* NewDialog() {
    Fl_Window* window = WindowTitled("Kestrix");
    if (window == nullptr || fl_xid(window) == lastDialog) return nullptr;
    lastDialog = fl_xid(window);
    dialogs.push_back(ScreenRect(window));
    return window;
  }

  void Act() {
    switch (stage) {
      case Stage::FirstDialog:
        if (Fl_Window* window = NewDialog()) {
          // As a window manager moves a window the user drags.
          XMoveWindow(fl_display, fl_xid(window), kMovedTo.x, kMovedTo.y);
          XSync(fl_display, False);
          stage = Stage::Moved;
        }
        break;
      case Stage::Moved:
        if (Fl_Window* window = WindowTitled("Kestrix"); window != nullptr && window->x() == kMovedTo.x) {
          kxtest::ClickAt(lastDialog, Centre(platform::DialogRectToPixels(335, 18, 25, 11)));  // "..."
          stage = Stage::Browser;
        }
        break;
      case Stage::Browser:
        if (Fl_Window* browser = WindowTitled("Browse For Folder")) {
          kxtest::PressKey(fl_xid(browser), "Return");  // the shown folder, the working directory
          stage = Stage::ChosenDialog;
        }
        break;
      case Stage::ChosenDialog:
        if (NewDialog() != nullptr) {
          kxtest::ClickAt(lastDialog, Centre(platform::DialogRectToPixels(123, 248, 172, 13)));  // convert
          stage = Stage::Converting;
        }
        break;
      case Stage::Converting:
        if (NewDialog() != nullptr) {  // the conversion has ended
          kxtest::PressKey(lastDialog, "Escape");
          stage = Stage::Finished;
          return;
        }
        LookAtTheSheet();
        break;
      case Stage::Finished:
        break;
    }
  }

  // A frame of the check, its selection in the Wait or the Stock column:
  // the letters of the columns shown, on the screen.
  void LookAtTheSheet() {
    auto* sheet = dynamic_cast<platform::SheetWindow*>(WindowTitled("trains.xlsx"));
    if (sheet == nullptr || lettersLooked) return;
    if (!movedWhileBusy) {
      XMoveWindow(fl_display, lastDialog, kMovedWhileBusy.x, kMovedWhileBusy.y);
      XSync(fl_display, False);
      movedWhileBusy = true;
    }
    unsigned long written = 0;
    char column = 0;
    unsigned row = 0;
    if (std::sscanf(sheet->StatusText().c_str(), "Cells written: %lu Selected: %c%u", &written, &column, &row) != 3 ||
        written != 9ul * (kTrains + 1) || (column != 'C' && column != 'H'))
      return;
    sheetRect = ScreenRect(sheet);
    XSync(fl_display, False);
    const ScreenCapture shot = ScreenCapture::Take(display, sheetRect);
    if (shot.Empty()) return;
    lettersLooked = true;
    shot.SavePpm(shotFolder + "/laptop-sheet-window.ppm");
    ScreenCapture::Take(display, RECT{0, 0, kScreenWidth, kScreenHeight}).SavePpm(shotFolder + "/laptop-screen.ppm");
    for (const auto& shown : sheet->Picture().Columns()) {
      const RECT header{shown.at + 1, 2, shown.at + shown.shown - 1, platform::SheetLayout::kColumnHeaderHeight - 2};
      int ink = 0;
      for (int y = header.top; y < header.bottom; ++y)
        for (int x = header.left; x < header.right && x < shot.Width(); ++x) ink += IsLetterInk(shot.At(x, y));
      if (ink < 4) columnsWithoutLetter.push_back(platform::spreadsheet::ColumnLetters(shown.number));
      ++columnsShown;
      lastColumnCut = shown.shown < shown.size;
    }
  }
};

using LaptopScreenTest = kxtest::ProgramAtDisplayTest;

TEST_F(LaptopScreenTest, DialogStaysWhereMovedAndTheSheetWindowKeepsAUsefulWidth) {
  if (!kxtest::XvfbServer::Installed()) GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps installs it)";
  ASSERT_NE(gui->renderer, nullptr) << gui->startError;

  const std::filesystem::path before = std::filesystem::current_path();
  const kxtest::TempFolder scratch("kx-laptop-screen");
  const std::filesystem::path sim = scratch.Path() / "sim";
  std::filesystem::create_directories(sim);
  const char* source = std::getenv("KESTRIX_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  std::filesystem::copy_file(std::filesystem::path(source) / "res" / "Empty.xlsx", sim / "Empty.xlsx");
  kxtest::WriteBytes(sim / "trains.json", TrainsJson());
  std::filesystem::current_path(sim);

  LaptopUser user;
  user.display = gui->display;
  user.shotFolder = before.string();
  Fl::add_timeout(0.02, kxtest::ActEvery<LaptopUser>, &user);
  char name[] = "kestrix";
  char* argv[] = {name, nullptr};
  AfxWinMain(1, argv);
  Fl::remove_timeout(kxtest::ActEvery<LaptopUser>, &user);
  std::filesystem::current_path(before);

  ASSERT_EQ(user.stage, LaptopUser::Stage::Finished) << "the program ended before the user was done";
  // The first generation, the one after the folder and the one after the
  // conversion.
  ASSERT_EQ(user.dialogs.size(), 3u);
  const RECT& first = user.dialogs[0];
  const int width = first.right - first.left, height = first.bottom - first.top;
  EXPECT_EQ(first.left, (kScreenWidth - width) / 2);
  EXPECT_EQ(first.top, (kScreenHeight - height) / 2);
  EXPECT_EQ(user.dialogs[1].left, kMovedTo.x);
  EXPECT_EQ(user.dialogs[1].top, kMovedTo.y);
  ASSERT_TRUE(user.movedWhileBusy);
  EXPECT_EQ(user.dialogs[2].left, kMovedWhileBusy.x);
  EXPECT_EQ(user.dialogs[2].top, kMovedWhileBusy.y);

  // The application's window: where the placement puts it beside the moved
  // dialog, wholly on the screen with the least frame FLTK allows for (a
  // title bar of 20 pixels, borders of 1), over the dialog's right side only.
  ASSERT_TRUE(user.lettersLooked) << "no frame of the check was seen";
  const RECT sheet{user.sheetRect.left - 1, user.sheetRect.top - 20, user.sheetRect.right + 1,
                   user.sheetRect.bottom + 1};
  const RECT dialog{user.dialogs[1].left - 1, user.dialogs[1].top - 20, user.dialogs[1].right + 1,
                    user.dialogs[1].bottom + 1};
  const RECT expected = platform::spreadsheet::PlaceSheetWindow(&dialog, RECT{0, 0, kScreenWidth, kScreenHeight});
  EXPECT_EQ(sheet.left, expected.left);
  EXPECT_EQ(sheet.top, expected.top);
  EXPECT_EQ(sheet.right, expected.right);
  EXPECT_EQ(sheet.bottom, expected.bottom);
  EXPECT_GE(sheet.left, 0);
  EXPECT_GE(sheet.top, 0);
  EXPECT_LE(sheet.right, kScreenWidth);
  EXPECT_LE(sheet.bottom, kScreenHeight);
  EXPECT_GE(sheet.right - sheet.left, 500);
  // No room beside: over a strip of the dialog's right side.
  EXPECT_LT(sheet.left, dialog.right);
  EXPECT_GT(sheet.left, (dialog.left + dialog.right) / 2);
  EXPECT_LE(sheet.top, dialog.top);
  EXPECT_GE(sheet.bottom, dialog.bottom);

  // Every column shown, the last one cut by the window's edge among them,
  // with its letter in view.
  EXPECT_GE(user.columnsShown, 4);
  EXPECT_TRUE(user.lastColumnCut);
  EXPECT_TRUE(user.columnsWithoutLetter.empty())
      << "columns without their letter in view: " << ::testing::PrintToString(user.columnsWithoutLetter);
}

}  // namespace
