// The program with a display, on a private Xvfb, converting some thousands of
// trains: the spreadsheet application's own window appears beside the dialog
// and shows the sheet filling, while the dialog stays busy; the window is
// gone when the conversion has ended. A simulated user acts on the real
// windows from FLTK timers, which run inside the dialogs' loops and, during
// the conversion, inside the application window's frames.
// GoogleTest before X11, whose macros (None, Bool) would rename its names.
#include <gtest/gtest.h>

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <X11/extensions/Xfixes.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ScreenCapture.h"
#include "SyntheticInput.h"
#include "platform/entry/Entry.h"
#include "platform/fltk/FltkRenderer.h"
#include "platform/fltk/SheetWindow.h"
#include "platform/spreadsheet/Install.h"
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
using platform::SheetLayout;

constexpr int kTrains = 10000;
// The rows of the first page whose Wait texts make every search read all
// names: the check lingers there long enough for frames to show it.
constexpr int kSlowRows = 30;
constexpr int kColumns = 9;
constexpr std::uint32_t kWaitColumn = 3;   // C, the default column of Wait
constexpr std::uint32_t kEnterColumn = 4;  // D, the default column of Enter

// Wide enough for the application's whole window beside the centred dialog:
// its first page of columns reaches the Stock column, H.
kxtest::DisplayEnvironment* const gui = kxtest::AddDisplayEnvironment("2560x1440x24");

std::string Name(int i) {
  char text[16];
  std::snprintf(text, sizeof text, "T%05d", i);
  return text;
}

// Train 0 enters at "Enter", the header text of its column, in plain face.
// The first kSlowRows trains wait alternately for the last train (found, but
// only by the last name read) and for none, and name a stock that no train
// has; the others wait for the first train and name no stock.
std::string TrainsJson() {
  std::string text = "{ \"trains\": [";
  for (int i = 0; i < kTrains; ++i) {
    const std::string wait = i >= kSlowRows ? Name(0) : i % 2 == 0 ? Name(kTrains - 1) : "NONE";
    text += i ? ",\n" : "\n";
    text += "{\"name\": \"" + Name(i) + "\", \"entry\": \"" + (i == 0 ? "Enter" : "Veloran Central") +
            "\", \"timeIn\": \"06:02:00\", \"exit\": \"Ostbridge\", \"timeOut\": \"06:40:30\", \"type\": \"E\", "
            "\"wait\": \"" +
            wait + "\", \"stock\": \"" + (i < kSlowRows ? "NONE" : "") + "\", \"notes\": \"\"}";
  }
  return text + "\n]\n}";
}

RECT ScreenRect(const Fl_Window* window) {
  return RECT{window->x(), window->y(), window->x() + window->w(), window->y() + window->h()};
}

bool Overlap(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

bool IsRed(Rgb c) { return c.r > 180 && c.g < 90 && c.b < 90; }
bool IsGreen(Rgb c) { return c.g > 150 && c.r < 90 && c.b < 90; }
bool IsInk(Rgb c) { return c.r < 200 || c.g < 200 || c.b < 200; }

int CountWhere(const ScreenCapture& shot, const RECT& r, const std::function<bool(Rgb)>& test) {
  int count = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) count += test(shot.At(x, y)) ? 1 : 0;
  return count;
}

// The cursor the server shows now, as pixels.
std::vector<unsigned long> CursorOver(Fl_Window* window, POINT at) {
  XWarpPointer(fl_display, None, fl_xid(window), 0, 0, 0, 0, at.x, at.y);
  XSync(fl_display, False);
  std::vector<unsigned long> pixels;
  if (XFixesCursorImage* image = XFixesGetCursorImage(fl_display)) {
    pixels.assign(image->pixels, image->pixels + image->width * image->height);
    XFree(image);
  }
  return pixels;
}

// Whether a window of that id exists on the display and is mapped.
bool Mapped(unsigned long id) {
  ::Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  bool mapped = false;
  XSync(fl_display, False);
  if (XQueryTree(fl_display, DefaultRootWindow(fl_display), &root, &parent, &children, &count)) {
    for (unsigned i = 0; i < count; ++i) {
      XWindowAttributes attributes{};
      if (children[i] == id && XGetWindowAttributes(fl_display, id, &attributes))
        mapped = attributes.map_state != IsUnmapped;
    }
    XFree(children);
  }
  return mapped;
}

// Another program's window passing over part of the screen: black, mapped
// until Remove, over a connection of its own.
class CoveringWindow {
 public:
  CoveringWindow(const std::string& display, const RECT& area) : connection_(XOpenDisplay(display.c_str())) {
    if (connection_ == nullptr) return;
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = BlackPixel(connection_, DefaultScreen(connection_));
    window_ =
        XCreateWindow(connection_, DefaultRootWindow(connection_), area.left, area.top,
                      static_cast<unsigned>(area.right - area.left), static_cast<unsigned>(area.bottom - area.top), 0,
                      CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(connection_, window_);
    XSync(connection_, False);
  }
  ~CoveringWindow() { Remove(); }
  void Remove() {
    if (connection_ == nullptr) return;
    XDestroyWindow(connection_, window_);
    XSync(connection_, False);
    XCloseDisplay(connection_);
    connection_ = nullptr;
  }

 private:
  Display* connection_;
  ::Window window_ = 0;
};

Fl_Window* WindowTitled(const char* title) {
  for (Fl_Window* w = Fl::first_window(); w != nullptr; w = Fl::next_window(w))
    if (w->shown() && w->label() != nullptr && std::string(w->label()) == title) return w;
  return nullptr;
}

// What the simulated user saw and did, stage by stage.
struct ConversionUser {
  enum class Stage { FirstDialog, Browser, ChosenDialog, Converting, Finished } stage = Stage::FirstDialog;
  std::string display;
  std::string shotFolder;
  unsigned long lastDialog = 0;
  Fl_Window* dialog = nullptr;  // the one the conversion was started on
  RECT dialogRect{};
  int dialogsSeen = 0;

  // During the conversion.
  unsigned long sheetWindow = 0;
  RECT sheetRect{};
  std::string sheetTitle;
  int framesSeen = 0;
  ScreenCapture dialogBefore;  // before the clicks and keys on it
  ScreenCapture dialogAfter;   // a frame later
  std::unique_ptr<CoveringWindow> cover;
  bool actedOnDialog = false;
  int actedAtFrame = 0;
  std::vector<unsigned long> busyCursor;
  bool checkShot = false;  // a frame of the check on the first page was captured
  int boldInk = 0, plainInk = 0;
  int redWaits = 0, greenWaits = 0, waitsChecked = 0;
  // A frame with the rows scrolled: where the header row and the first row
  // beneath it lie, the header's ink, the columns' widths.
  bool scrolledShot = false;
  std::uint32_t scrolledFirstRow = 0;
  int headerTop = 0, belowTop = 0, scrolledHeaderInk = 0;
  std::vector<int> columnWidths;

  // After it.
  bool sheetGoneAfter = false;
  bool sheetMappedAfter = true;
  std::vector<unsigned long> normalCursor;

  void SaveShot(const ScreenCapture& shot, const std::string& name) { shot.SavePpm(shotFolder + "/" + name + ".ppm"); }

  Fl_Window* NewDialog() {
    Fl_Window* window = WindowTitled("Kestrix");
    if (window == nullptr || fl_xid(window) == lastDialog) return nullptr;
    lastDialog = fl_xid(window);
    ++dialogsSeen;
    return window;
  }

  void Act() {
    switch (stage) {
      case Stage::FirstDialog:
        if (NewDialog() != nullptr) {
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
        if ((dialog = NewDialog()) != nullptr) {
          dialogRect = ScreenRect(dialog);
          kxtest::ClickAt(lastDialog, Centre(platform::DialogRectToPixels(123, 248, 172, 13)));  // convert
          stage = Stage::Converting;
        }
        break;
      case Stage::Converting:
        WatchConversion();
        break;
      case Stage::Finished:
        break;
    }
  }

  void WatchConversion() {
    if (Fl_Window* done = NewDialog()) {  // the conversion has ended
      sheetGoneAfter = WindowTitled("trains.xlsx") == nullptr && WindowTitled("Spreadsheet") == nullptr;
      sheetMappedAfter = Mapped(sheetWindow);
      normalCursor = CursorOver(done, Centre(platform::DialogRectToPixels(17, 54, 40, 20)));
      kxtest::PressKey(lastDialog, "Escape");
      stage = Stage::Finished;
      return;
    }
    Fl_Window* window = WindowTitled("trains.xlsx");
    if (window == nullptr) return;
    ++framesSeen;
    sheetWindow = fl_xid(window);
    sheetRect = ScreenRect(window);
    sheetTitle = window->label();
    auto* sheet = dynamic_cast<platform::SheetWindow*>(window);
    if (sheet == nullptr) return;

    if (!actedOnDialog) {
      // The dialog as it stands; then another window passes over it, and the
      // user clicks into a column's field, types a key and clicks Exit. The
      // dialog must repaint what was covered, and no input may reach it.
      busyCursor = CursorOver(dialog, Centre(platform::DialogRectToPixels(17, 54, 40, 20)));
      XSync(fl_display, False);
      dialogBefore = ScreenCapture::Take(display, dialogRect);
      cover = std::make_unique<CoveringWindow>(
          display, RECT{dialogRect.left + 40, dialogRect.top + 40, dialogRect.right - 40, dialogRect.bottom - 40});
      const RECT field = platform::DialogRectToPixels(73, 52, 31, 12);
      kxtest::ClickAt(lastDialog, POINT{field.right - 20, (field.top + field.bottom) / 2});
      kxtest::PressKey(lastDialog, "x");
      kxtest::ClickAt(lastDialog, Centre(platform::DialogRectToPixels(309, 248, 50, 13)));  // Exit
      actedOnDialog = true;
      actedAtFrame = framesSeen;
      return;
    }
    if (cover) cover.reset();
    // Input and exposure reach FLTK at the next frame and its drawing the one after.
    if (dialogAfter.Empty() && framesSeen >= actedAtFrame + 4) {
      XSync(fl_display, False);
      dialogAfter = ScreenCapture::Take(display, dialogRect);
      SaveShot(dialogBefore, "sheet-window-dialog-busy");
    }

    // A frame of the Wait check on the first page: every cell was written and
    // the selection is in the Wait column a few rows down, or in the Stock
    // column, after the Wait column's check. Later, one with the Wait column's
    // rows scrolled beneath the frozen header row.
    unsigned long written = 0;
    unsigned row = 0;
    char column = 0;
    const std::string status = sheet->StatusText();
    if (std::sscanf(status.c_str(), "Cells written: %lu Selected: %c%u", &written, &column, &row) != 3) return;
    auto cell = [&](std::uint32_t r, std::uint32_t c) {
      const std::optional<platform::SheetWindow::Box> box = sheet->CellBox({r, c});
      return box ? RECT{box->x + 1, box->y + 1, box->x + box->w - 2, box->y + box->h - 2} : RECT{};
    };
    if (written == static_cast<unsigned long>(kColumns * (kTrains + 1)) && column == 'C' && !scrolledShot &&
        sheet->FirstRowShown() > 2) {
      XSync(fl_display, False);
      const ScreenCapture shot = ScreenCapture::Take(display, sheetRect);
      SaveShot(shot, "sheet-window-scrolled");
      scrolledShot = true;
      scrolledFirstRow = sheet->FirstRowShown();
      const RECT header = cell(1, kEnterColumn), below = cell(sheet->FirstRowShown(), kEnterColumn);
      headerTop = header.top - 1;
      belowTop = below.top - 1;
      scrolledHeaderInk = CountWhere(shot, header, IsInk);
      for (std::uint32_t c = 1; c <= kColumns; ++c) {
        const std::optional<platform::SheetWindow::Box> box = sheet->CellBox({1, c});
        columnWidths.push_back(box ? box->w : 0);
      }
      return;
    }
    if (checkShot || written != static_cast<unsigned long>(kColumns * (kTrains + 1)) ||
        (column != 'C' && column != 'H') || sheet->FirstRowShown() != 2 || sheet->FirstColumnShown() != 1 ||
        row > static_cast<unsigned>(kSlowRows + 1) || (column == 'C' && row < 6))
      return;
    XSync(fl_display, False);  // what the window drew has reached the server
    const ScreenCapture shot = ScreenCapture::Take(display, sheetRect);
    SaveShot(shot, "sheet-window-checking");
    const RECT both{std::min(dialogRect.left, sheetRect.left), std::min(dialogRect.top, sheetRect.top),
                    std::max(dialogRect.right, sheetRect.right), std::max(dialogRect.bottom, sheetRect.bottom)};
    SaveShot(ScreenCapture::Take(display, both), "sheet-window-beside-dialog");
    checkShot = true;
    // "Enter" in the header row, bold, and in train 0's row, plain.
    boldInk = CountWhere(shot, cell(1, kEnterColumn), IsInk);
    plainInk = CountWhere(shot, cell(2, kEnterColumn), IsInk);
    // The Wait cells already checked: rows 2 .. row - 1, or all on the page.
    const int pageRows = SheetLayout::RowsShown(sheetRect.bottom - sheetRect.top);
    const unsigned checkedBelow = column == 'C' ? row : static_cast<unsigned>(pageRows) + 1;
    for (unsigned r = 2; r < checkedBelow; ++r) {
      ++waitsChecked;
      const RECT c = cell(r, kWaitColumn);
      const int train = static_cast<int>(r) - 2;
      const bool found = train >= kSlowRows || train % 2 == 0;  // the even slow ones wait for the last train
      if (found && CountWhere(shot, c, IsGreen) > 8 && CountWhere(shot, c, IsRed) == 0) ++greenWaits;
      if (!found && CountWhere(shot, c, IsRed) > 8 && CountWhere(shot, c, IsGreen) == 0) ++redWaits;
    }
  }
};

using SheetWindowTest = kxtest::ProgramAtDisplayTest;

TEST_F(SheetWindowTest, ShowsTheSheetFillingBesideTheBusyDialogAndGoesWhenDone) {
  if (!kxtest::XvfbServer::Installed()) GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps installs it)";
  ASSERT_NE(gui->renderer, nullptr) << gui->startError;

  const std::filesystem::path before = std::filesystem::current_path();
  const kxtest::TempFolder scratch("kx-sheet-window");
  const std::filesystem::path& work = scratch.Path();
  const std::filesystem::path sim = work / "sim";
  std::filesystem::create_directories(sim);
  const char* source = std::getenv("KESTRIX_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  // The simulation folder is the working directory, where the folder browser starts.
  std::filesystem::copy_file(std::filesystem::path(source) / "res" / "Empty.xlsx", sim / "Empty.xlsx");
  kxtest::WriteBytes(sim / "trains.json", TrainsJson());
  std::filesystem::current_path(sim);

  ConversionUser user;
  user.display = gui->display;
  user.shotFolder = before.string();
  Fl::add_timeout(0.02, kxtest::ActEvery<ConversionUser>, &user);
  char name[] = "kestrix";
  char* argv[] = {name, nullptr};
  AfxWinMain(1, argv);
  Fl::remove_timeout(kxtest::ActEvery<ConversionUser>, &user);

  std::filesystem::current_path(before);
  const bool converted = std::filesystem::exists(sim / "trains.xlsx");

  ASSERT_EQ(user.stage, ConversionUser::Stage::Finished) << "the program ended before the user was done";
  EXPECT_TRUE(converted);
  // Three generations: the first, after the folder, after the conversion.
  // The clicks and the key during the conversion started nothing.
  EXPECT_EQ(user.dialogsSeen, 3);

  // The application's window, titled with the workbook, beside the dialog.
  EXPECT_NE(user.sheetWindow, 0u);
  EXPECT_EQ(user.sheetTitle, "trains.xlsx");
  EXPECT_GT(user.framesSeen, 3);
  EXPECT_FALSE(Overlap(user.sheetRect, user.dialogRect));

  // The dialog kept its picture through the clicks and the key, under the wait cursor.
  ASSERT_FALSE(user.dialogBefore.Empty());
  ASSERT_FALSE(user.dialogAfter.Empty());
  ASSERT_EQ(user.dialogBefore.Width(), user.dialogAfter.Width());
  int changed = 0;
  for (int y = 0; y < user.dialogBefore.Height(); ++y)
    for (int x = 0; x < user.dialogBefore.Width(); ++x)
      changed += user.dialogBefore.At(x, y) != user.dialogAfter.At(x, y);
  EXPECT_EQ(changed, 0) << "pixels of the busy dialog changed by a window passing over it or the user's input";
  ASSERT_FALSE(user.busyCursor.empty());
  ASSERT_FALSE(user.normalCursor.empty());
  EXPECT_NE(user.busyCursor, user.normalCursor) << "the busy dialog shows its usual cursor";

  // The check as it went down the Wait column: the header bold, the Wait
  // cells red or green.
  ASSERT_TRUE(user.checkShot) << "no frame showed the check on the first page";
  EXPECT_GT(user.boldInk, user.plainInk * 11 / 10) << "bold " << user.boldInk << ", plain " << user.plainInk;
  EXPECT_GT(user.plainInk, 10);
  ASSERT_GT(user.waitsChecked, 3);
  EXPECT_EQ(user.greenWaits + user.redWaits, user.waitsChecked);
  EXPECT_GT(user.greenWaits, 0);
  EXPECT_GT(user.redWaits, 0);

  // Scrolled, the frozen header row stays at the top, the rows beneath it;
  // the columns have the template's widths: Enter 22 characters, Type 8, at
  // 7 pixels a character.
  ASSERT_TRUE(user.scrolledShot) << "no frame showed the Wait column scrolled";
  EXPECT_GT(user.scrolledFirstRow, 2u);
  EXPECT_EQ(user.headerTop, SheetLayout::kColumnHeaderHeight);
  EXPECT_EQ(user.belowTop, SheetLayout::kColumnHeaderHeight + SheetLayout::kRowHeight);
  EXPECT_GT(user.scrolledHeaderInk, 10);
  ASSERT_EQ(user.columnWidths.size(), static_cast<std::size_t>(kColumns));
  EXPECT_EQ(user.columnWidths[kEnterColumn - 1] - user.columnWidths[1], (22 - 8) * 7);
  EXPECT_EQ(user.columnWidths[kWaitColumn - 1], user.columnWidths[7]);  // Wait and Stock, 16 each

  // Gone once the application has quit.
  EXPECT_TRUE(user.sheetGoneAfter);
  EXPECT_FALSE(user.sheetMappedAfter);
}

}  // namespace
