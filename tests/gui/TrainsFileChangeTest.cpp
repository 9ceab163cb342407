// The program with a display, on a private Xvfb: a user converts, replaces
// trains.json as the Windows README tells, and converts again in the same run
// of the dialog. The second conversion takes the new trains and says so in the
// status bar; a third one, the file unchanged, says nothing of it. A simulated
// user acts on the real windows from FLTK timers, which run inside the
// dialogs' loops.
// GoogleTest before X11, whose macros (None, Bool) would rename its names.
#include <gtest/gtest.h>

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "ScreenCapture.h"
#include "SyntheticInput.h"
#include "platform/entry/Entry.h"
#include "platform/fltk/FltkRenderer.h"
#include "platform/spreadsheet/Install.h"
#include "platform/win32/DialogTemplate.h"
#include "platform/win32/Renderer.h"
#include "platform/win32/StatusBar.h"
#include "platform/win32/Window.h"
#include "tests/gui/DisplayEnvironment.h"
#include "tests/gui/ProgramAtDisplayTest.h"
#include "tests/support/ProcessState.h"
#include "tests/support/TempFolder.h"
#include "tests/support/XvfbServer.h"
#include "traindata/TrainTable.h"

namespace {

constexpr int kStatusBarId = 0xE801;  // AFX_IDW_STATUS_BAR

kxtest::DisplayEnvironment* const gui = kxtest::AddDisplayEnvironment("1280x1024x24");

std::string TrainsJson(const std::string& prefix, int count) {
  std::string text = "{ \"trains\": [";
  for (int i = 0; i < count; ++i)
    text += std::string(i ? "," : "") + "\r\n  {\"name\": \"" + prefix + std::to_string(i) + "\", \"wait\": \"" +
            prefix + "0\"}";
  return text + "\r\n]}\r\n";
}

POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

Fl_Window* WindowTitled(const char* title) {
  for (Fl_Window* w = Fl::first_window(); w != nullptr; w = Fl::next_window(w))
    if (w->shown() && w->label() != nullptr && std::string(w->label()) == title) return w;
  return nullptr;
}

// The dialog generation shown now, in the window model.
HWND ShownDialog() {
  HWND shown = nullptr;
  EnumWindows(
      [](HWND window, LPARAM found) {
        char title[16] = "";
        GetWindowTextA(window, title, sizeof title);
        if (IsWindowVisible(window) && std::string(title) == "Kestrix" && GetDlgItem(window, kStatusBarId) != nullptr)
          *reinterpret_cast<HWND*>(found) = window;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&shown));
  return shown;
}

// What the user saw after each conversion.
struct Seen {
  std::string status;
  std::vector<std::string> trains;  // the names in the train table
};

// Chooses the working directory as the folder and converts three times,
// replacing trains.json after the first conversion.
struct ChangingUser {
  std::filesystem::path trainsFile;
  std::string shotFolder;
  unsigned long lastDialog = 0;
  int dialogsSeen = 0;
  bool browsing = false;
  bool finished = false;
  Fl_Window* settling = nullptr;             // a new generation, drawn at the next tick
  std::vector<kxtest::ScreenCapture> shots;  // of each conversion's dialog
  std::vector<Seen> conversions;

  // A generation not seen before, once its window is shown.
  Fl_Window* NewDialog() {
    Fl_Window* window = WindowTitled("Kestrix");
    if (window == nullptr || fl_xid(window) == lastDialog || ShownDialog() == nullptr) return nullptr;
    lastDialog = fl_xid(window);
    ++dialogsSeen;
    return window;
  }

  void Act() {
    if (finished) return;
    if (browsing) {
      if (Fl_Window* browser = WindowTitled("Browse For Folder")) {
        kxtest::PressKey(fl_xid(browser), "Return");  // the shown folder, the working directory
        browsing = false;
      }
      return;
    }
    if (settling == nullptr) {
      settling = NewDialog();
      return;
    }
    Fl_Window* dialog = settling;
    settling = nullptr;
    if (dialogsSeen == 1) {
      kxtest::ClickAt(lastDialog, Centre(platform::DialogRectToPixels(335, 18, 25, 11)));  // "..."
      browsing = true;
      return;
    }
    if (dialogsSeen >= 3) {
      HWND shown = ShownDialog();
      std::vector<platform::StatusBarPart> parts = platform::GetStatusBarParts(GetDlgItem(shown, kStatusBarId));
      Seen seen{parts.empty() ? "" : parts[0].text, {}};
      for (int i = 0; i < TrainCount; ++i) seen.trains.push_back(TrainTable[i].name);
      conversions.push_back(seen);
      // The dialog as it reached the screen, also for a person to look at.
      Fl::flush();
      XSync(fl_display, False);
      const RECT area{dialog->x(), dialog->y(), dialog->x() + dialog->w(), dialog->y() + dialog->h()};
      shots.push_back(kxtest::ScreenCapture::Take(gui->display, area));
      shots.back().SavePpm(shotFolder + "/trains-file-change-" + std::to_string(conversions.size()) + ".ppm");
    }
    if (dialogsSeen == 3) std::ofstream(trainsFile, std::ios::binary) << TrainsJson("NEW", 5);
    if (dialogsSeen == 5) {
      kxtest::PressKey(lastDialog, "Escape");
      finished = true;
      return;
    }
    kxtest::ClickAt(lastDialog, Centre(platform::DialogRectToPixels(123, 248, 172, 13)));  // convert
  }
};

using TrainsFileChangeTest = kxtest::ProgramAtDisplayTest;

TEST_F(TrainsFileChangeTest, AReplacedTrainsFileIsConvertedAndSaidAtTheNextConversion) {
  if (!kxtest::XvfbServer::Installed()) GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps installs it)";
  ASSERT_NE(gui->renderer, nullptr) << gui->startError;

  const std::filesystem::path before = std::filesystem::current_path();
  const kxtest::TempFolder scratch("kx-trains-change");
  const std::filesystem::path& work = scratch.Path();
  const char* source = std::getenv("KESTRIX_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  // The simulation folder is the working directory, where the folder browser starts.
  std::filesystem::copy_file(std::filesystem::path(source) / "res" / "Empty.xlsx", work / "Empty.xlsx");
  std::ofstream(work / "trains.json", std::ios::binary) << TrainsJson("OLD", 3);
  std::filesystem::current_path(work);

  ChangingUser user;
  user.trainsFile = work / "trains.json";
  user.shotFolder = before.string();
  Fl::add_timeout(0.02, kxtest::ActEvery<ChangingUser>, &user);
  char name[] = "kestrix";
  char* argv[] = {name, nullptr};
  AfxWinMain(1, argv);
  Fl::remove_timeout(kxtest::ActEvery<ChangingUser>, &user);
  std::filesystem::current_path(before);

  ASSERT_TRUE(user.finished) << "the program ended before the user was done";
  ASSERT_EQ(user.conversions.size(), 3u);
  EXPECT_EQ(user.conversions[0].status, "Operation Done");
  EXPECT_EQ(user.conversions[0].trains, (std::vector<std::string>{"OLD0", "OLD1", "OLD2"}));
  EXPECT_EQ(user.conversions[1].status, "Operation Done (trains.json read again: it changed)");
  EXPECT_EQ(user.conversions[1].trains, (std::vector<std::string>{"NEW0", "NEW1", "NEW2", "NEW3", "NEW4"}));
  EXPECT_EQ(user.conversions[2].status, "Operation Done");
  EXPECT_EQ(user.conversions[2].trains, user.conversions[1].trains);

  // On screen, the longer status shows more text in the status bar than the
  // plain one, and none of them on red.
  ASSERT_EQ(user.shots.size(), 3u);
  auto ink = [](const kxtest::ScreenCapture& shot, bool* red) {
    int dark = 0;
    *red = false;
    for (int y = shot.Height() - platform::kStatusBarHeight + 3; y < shot.Height() - 3; ++y)
      for (int x = 3; x < shot.Width() - 100; ++x) {
        const kxtest::Rgb c = shot.At(x, y);
        dark += c.r < 100 && c.g < 100 && c.b < 100 ? 1 : 0;
        *red = *red || (c.r > 200 && c.g < 60 && c.b < 60);
      }
    return dark;
  };
  bool red[3];
  const int plain = ink(user.shots[0], &red[0]);
  const int again = ink(user.shots[1], &red[1]);
  EXPECT_GT(plain, 20) << "no status text on screen";
  EXPECT_GT(again, plain * 2) << "the note of the second conversion does not show";
  EXPECT_EQ(ink(user.shots[2], &red[2]), plain);
  for (bool r : red) EXPECT_FALSE(r);
}

}  // namespace
