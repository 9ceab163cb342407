// Drives kestrix.exe from outside its process, as a user would: finds its
// dialog and compares it with template 102, finds it centred, moves it (each
// generation then opens where the last one stood, a minimised one's too),
// changes a column, presses the buttons, picks folders in the system's folder
// browser through its tree, converts the trains, replaces trains.json and
// converts again, and exits. Every step is checked; the first failure
// ends the run with a message naming the step.
//
// Usage: kestrix_dialog_driver KESTRIX_EXE SHOTS_DIR EMPTY_FOLDER TRAINS_FOLDER
// The working directory holds Empty.xlsx; the driver writes trains.json there,
// and columns.tsv: the columns the workbook must have (number, header, key);
// it keeps the first conversion's workbook and trains as first-trains.xlsx and
// first-trains.json.
// The folders are named as they stand on the user's Desktop. Screenshots of
// the steps go to SHOTS_DIR (a path of the machine's own, for its `import`).
#include <windows.h>

#include <commctrl.h>
#include <shlobj.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/BenchTrains.h"
#include "res/Resource.h"
#include "state/AppState.h"
#include "state/ColumnTable.h"
#include "state/StatusTexts.h"
#include "state/TrainAttributes.h"
#include "tests/support/Files.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kTrains = 1000;
// Those of the trains.json that replaces the first.
constexpr int kChangedTrains = 40;
// The framework's status bar id (AFX_IDW_STATUS_BAR).
constexpr int kStatusBarId = 0xE801;
constexpr COLORREF kRed = RGB(255, 0, 0);
// Starting Wine's side of a program, or a conversion of 1,000 trains, takes
// seconds; a dialog generation or a browser's answer to a key far less.
constexpr auto kStartTimeout = 30s;
constexpr auto kStepTimeout = 10s;
constexpr auto kConvertTimeout = 40s;

struct Control {
  const char* className;
  int id;
  const char* text;
  short x, y, cx, cy;
};

#define KX_QUOTE "\""
constexpr Control kControls[] = {
#define KX_DIALOG_FRAME(...)
#define KX_DIALOG_CONTROL(className, id, text, x, y, cx, cy, style, exStyle) {className, id, text, x, y, cx, cy},
#include "res/Dialog102.def"
#undef KX_DIALOG_FRAME
#undef KX_DIALOG_CONTROL
};
constexpr const char* kCaption =
#define KX_DIALOG_FRAME(caption, ...) caption
#define KX_DIALOG_CONTROL(...)
#include "res/Dialog102.def"
#undef KX_DIALOG_FRAME
#undef KX_DIALOG_CONTROL
    ;

const char* g_step = "start";
Clock::time_point g_started = Clock::now();
std::string g_shots;
PROCESS_INFORMATION g_kestrix{};

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void Shot(const char* name);

// Ends the run, the screen as it failed kept beside the steps' shots.
[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "FAILED at step \"%s\" (%.2f s): %s\n", g_step, Seconds(Clock::now() - g_started), what.c_str());
  std::fflush(stderr);
  Shot("failed");
  if (g_kestrix.hProcess != nullptr) TerminateProcess(g_kestrix.hProcess, 99);
  std::exit(1);
}

void Expect(bool ok, const std::string& what) {
  if (!ok) Fail(what);
}

void Step(const char* name) {
  g_step = name;
  std::fprintf(stderr, "%6.2f s  %s\n", Seconds(Clock::now() - g_started), name);
  std::fflush(stderr);
}

// Polls until ready answers true; fails naming what was awaited.
void WaitUntil(Clock::duration timeout, const std::string& what, const std::function<bool()>& ready) {
  const Clock::time_point end = Clock::now() + timeout;
  while (!ready()) {
    if (Clock::now() > end) Fail("timed out after " + std::to_string(Seconds(timeout)) + " s waiting for " + what);
    std::this_thread::sleep_for(20ms);
  }
}

// The screen as it is now, taken by the display's own tool; a shot that
// cannot be taken is reported, as it only documents the run. Wine's handle
// of a program of the machine's own ends as the program starts: the shot is
// written under another name and renamed when whole, and that is awaited.
void Shot(const char* name) {
  const std::string file = g_shots + "/" + name + ".png", part = g_shots + "/" + name + ".part.png";
  const std::string seen = "Z:" + file;
  DeleteFileA(seen.c_str());
  std::string command =
      "Z:\\usr\\bin\\sh -c \"import -window root '" + part + "' && mv '" + part + "' '" + file + "'\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
    std::fprintf(stderr, "no screenshot %s (error %lu)\n", name, GetLastError());
    return;
  }
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  const Clock::time_point end = Clock::now() + kStepTimeout;
  while (GetFileAttributesA(seen.c_str()) == INVALID_FILE_ATTRIBUTES) {
    if (Clock::now() > end) {
      std::fprintf(stderr, "no screenshot %s after %.0f s\n", name, Seconds(kStepTimeout));
      return;
    }
    std::this_thread::sleep_for(20ms);
  }
}

// A window's text as it answers WM_GETTEXT; nothing while its thread is busy.
std::optional<std::string> Text(HWND window) {
  char text[1024] = {};
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000,
                           &length))
    return std::nullopt;
  return std::string(text, length);
}

std::string TextOf(HWND window) {
  std::optional<std::string> text = Text(window);
  if (!text) Fail("a window of the dialog did not answer WM_GETTEXT");
  return *text;
}

std::string ClassOf(HWND window) {
  char name[256] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

bool SameLetters(const std::string& a, const std::string& b) { return lstrcmpiA(a.c_str(), b.c_str()) == 0; }

// The class of a dialog's window, the folder browser's too.
constexpr char kDialogClass[] = "#32770";

// The program's visible top-level windows.
std::vector<HWND> VisibleWindows() {
  struct Search {
    DWORD process;
    std::vector<HWND> found;
  } search{g_kestrix.dwProcessId, {}};
  EnumWindows(
      [](HWND window, LPARAM context) -> BOOL {
        auto* s = reinterpret_cast<Search*>(context);
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (process == s->process && IsWindowVisible(window)) s->found.push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The dialog generation on show: the one visible "Kestrix" dialog.
HWND ShownDialog() {
  HWND shown = nullptr;
  for (HWND window : VisibleWindows()) {
    char caption[64] = {};
    GetWindowTextA(window, caption, sizeof caption);
    if (ClassOf(window) == kDialogClass && std::string(caption) == kCaption) {
      if (shown != nullptr) return nullptr;  // two at once: a change of generation in progress
      shown = window;
    }
  }
  return shown;
}

// The spreadsheet application's window on show: the program's visible
// window that is no dialog, or none.
HWND ShownSheetWindow() {
  for (HWND window : VisibleWindows())
    if (ClassOf(window) != kDialogClass) return window;
  return nullptr;
}

// Waits for a generation other than previous, shown and answering.
HWND NextGeneration(HWND previous, Clock::duration timeout = kStepTimeout) {
  HWND next = nullptr;
  WaitUntil(timeout, "a new generation of the dialog", [&] {
    next = ShownDialog();
    return next != nullptr && next != previous && GetDlgItem(next, kStatusBarId) != nullptr && Text(next);
  });
  return next;
}

std::string Status(HWND dialog) { return TextOf(GetDlgItem(dialog, kStatusBarId)); }

// The status bar's colour on screen, at a point of its first part clear of
// any text an error status shows.
COLORREF StatusColour(HWND dialog) {
  RECT bar{};
  GetWindowRect(GetDlgItem(dialog, kStatusBarId), &bar);
  HDC screen = GetDC(nullptr);
  COLORREF colour = GetPixel(screen, bar.left + (bar.right - bar.left) * 2 / 3, (bar.top + bar.bottom) / 2);
  ReleaseDC(nullptr, screen);
  return colour;
}

std::string Describe(const RECT& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
}

void ExpectStatus(HWND dialog, std::string text, bool error) {
  // The bar keeps a line feed of its text as a blank.
  std::replace(text.begin(), text.end(), '\n', ' ');
  Expect(Status(dialog) == text, "status \"" + Status(dialog) + "\", expected \"" + text + "\"");
  // The bar paints after the dialog shows: the colour is awaited.
  const Clock::time_point end = Clock::now() + kStepTimeout;
  COLORREF colour = StatusColour(dialog);
  for (; (colour == kRed) != error; colour = StatusColour(dialog)) {
    if (Clock::now() > end) {
      RECT bar{};
      GetWindowRect(GetDlgItem(dialog, kStatusBarId), &bar);
      char rgb[16];
      std::snprintf(rgb, sizeof rgb, "%02X%02X%02X", GetRValue(colour), GetGValue(colour), GetBValue(colour));
      Fail(std::string("the status bar at ") + Describe(bar) + " shows " + rgb + " on screen, expected " +
           (error ? "red" : "no red"));
    }
    std::this_thread::sleep_for(20ms);
  }
}

// Where a window's top-left corner stands on the screen.
POINT PlaceOf(HWND window) {
  RECT place{};
  GetWindowRect(window, &place);
  return POINT{place.left, place.top};
}

void ExpectAt(HWND dialog, POINT at, const std::string& which) {
  const POINT place = PlaceOf(dialog);
  Expect(place.x == at.x && place.y == at.y, which + " stands at " + std::to_string(place.x) + "," +
                                                 std::to_string(place.y) + ", expected " + std::to_string(at.x) + "," +
                                                 std::to_string(at.y));
}

// As the system moves a window the user drags by its caption.
void MoveTo(HWND dialog, POINT at) {
  SetWindowPos(dialog, nullptr, static_cast<int>(at.x), static_cast<int>(at.y), 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  WaitUntil(kStepTimeout, "the dialog moved", [&] {
    const POINT place = PlaceOf(dialog);
    return place.x == at.x && place.y == at.y;
  });
}

void Click(HWND dialog, int id) {
  HWND button = GetDlgItem(dialog, id);
  Expect(button != nullptr, "no control " + std::to_string(id));
  PostMessageA(button, BM_CLICK, 0, 0);
}

// Dialog units of the template as pixels, mapped on a dialog of our own from
// the same template (this program carries the program's resources).
std::vector<RECT> TemplateRectangles() {
  HWND own = CreateDialogParamA(
      GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_KESTRIX_DIALOG), nullptr,
      [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
  Expect(own != nullptr, "cannot make a dialog from template 102 here");
  std::vector<RECT> rectangles;
  for (const Control& control : kControls) {
    // The position and the size are mapped each on its own, as the dialog
    // manager maps them: the far edge then rounds as the size does.
    RECT units{control.x, control.y, control.cx, control.cy};
    MapDialogRect(own, &units);
    rectangles.push_back(RECT{units.left, units.top, units.left + units.right, units.top + units.bottom});
  }
  DestroyWindow(own);
  return rectangles;
}

std::string Setting(int column) {
  char text[4];
  std::snprintf(text, sizeof text, "%02d", column);
  return text;
}

// The text a control shows at start: the template's, but where the dialog
// writes its own (the folder, the version, each list's column setting).
std::string StartText(const Control& control) {
  if (control.id == IDC_FOLDER_TEXT) return NoFolderChosen;
  if (control.id == IDC_VERSION_TEXT)
    return std::to_string(KESTRIX_VERSION_MAJOR) + "." + std::to_string(KESTRIX_VERSION_MINOR) + "." +
           std::to_string(KESTRIX_VERSION_PATCH);
#define KX_START_SETTING(field, key, width, setting, attribute, header, comboId, column) \
  if (control.id == comboId) return Setting(column);
  KX_TRAIN_ATTRIBUTES(KX_START_SETTING)
#undef KX_START_SETTING
  return control.text;
}

void CompareWithTemplate(HWND dialog) {
  const std::vector<RECT> expected = TemplateRectangles();
  HWND child = GetWindow(dialog, GW_CHILD);
  for (std::size_t i = 0; i < std::size(kControls); ++i, child = GetWindow(child, GW_HWNDNEXT)) {
    const Control& control = kControls[i];
    const std::string which =
        "control " + std::to_string(i) + " (id " + std::to_string(control.id) + ", \"" + control.text + "\"): ";
    Expect(child != nullptr, which + "missing");
    Expect(GetDlgCtrlID(child) == control.id, which + "has id " + std::to_string(GetDlgCtrlID(child)));
    Expect(SameLetters(ClassOf(child), control.className), which + "has class " + ClassOf(child));
    Expect(TextOf(child) == StartText(control), which + "shows \"" + TextOf(child) + "\"");
    RECT actual{};
    GetWindowRect(child, &actual);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&actual), 2);
    RECT want = expected[i];
    // A drop-down list's height in the template is its open list's; closed,
    // the box is as high as its edit field.
    const bool list = SameLetters(control.className, "ComboBox");
    if (list) want.bottom = std::min(want.bottom, actual.bottom);
    Expect(EqualRect(&actual, &want) && actual.bottom > actual.top,
           which + "lies at " + Describe(actual) + ", the template at " + Describe(expected[i]));
  }
  Expect(child != nullptr && GetDlgCtrlID(child) == kStatusBarId && SameLetters(ClassOf(child), STATUSCLASSNAMEA),
         "the status bar is not the window after the template's controls");
  Expect(GetWindow(child, GW_HWNDNEXT) == nullptr, "more windows than the controls and the status bar");
}

// The first window of that class inside window, at any depth.
HWND Descendant(HWND window, const char* className) {
  struct Search {
    const char* className;
    HWND found;
  } search{className, nullptr};
  EnumChildWindows(
      window,
      [](HWND child, LPARAM context) -> BOOL {
        auto* s = reinterpret_cast<Search*>(context);
        if (!SameLetters(ClassOf(child), s->className)) return TRUE;
        s->found = child;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Picks name, a folder on the Desktop, in the program's folder browser. The
// tree's root is the Desktop; its items are reached by handle, as messages
// from another process can carry no pointer: each folder of the root is
// selected in turn until the browser's edit field, which shows the selected
// folder's name, shows this one; then OK.
void PickFolder(HWND dialog, const std::string& name) {
  Click(dialog, IDC_CHOOSE_FOLDER);
  HWND browser = nullptr, tree = nullptr, edit = nullptr;
  WaitUntil(kStepTimeout, "the folder browser", [&] {
    for (HWND window : VisibleWindows()) {
      if (ClassOf(window) != kDialogClass) continue;
      tree = Descendant(window, WC_TREEVIEWA);
      edit = Descendant(window, "Edit");
      if (tree != nullptr && edit != nullptr) {
        browser = window;
        break;
      }
    }
    return browser != nullptr && SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0) != 0;
  });
  const auto root = static_cast<LPARAM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
  // The browser fills the root's folders after it shows: the walk is
  // repeated until one of them is this one.
  WaitUntil(kStepTimeout, "\"" + name + "\" among the Desktop's folders in the browser's tree", [&] {
    SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, root);
    for (auto item = static_cast<LPARAM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CHILD, root)); item != 0;
         item = static_cast<LPARAM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_NEXT, item))) {
      SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, item);
      if (SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0) == item && Text(edit) == name) return true;
    }
    return false;
  });
  Shot(("browser-" + name).c_str());
  Click(browser, IDOK);
}

std::string DesktopPath(const std::string& name) {
  char desktop[MAX_PATH];
  if (SHGetFolderPathA(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, SHGFP_TYPE_CURRENT, desktop) != S_OK)
    Fail("no Desktop folder");
  return std::string(desktop) + "\\" + name;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: kestrix_dialog_driver KESTRIX_EXE SHOTS_DIR EMPTY_FOLDER TRAINS_FOLDER\n");
    return 2;
  }
  g_shots = argv[2];
  const std::string emptyFolder = argv[3], trainsFolder = argv[4];
  // The list changed: Wait, into the first column no attribute has by default.
  const int changedId = IDC_COL_WAIT, changedColumn = ColumnCount + 1;

  kxtest::WriteBytes("trains.json", kxbench::TrainsJson(kTrains, kxbench::Mix::Typical));
  std::string columns;
#define KX_COLUMN_LINE(field, key, width, setting, attribute, header, comboId, column) \
  columns += std::to_string(comboId == changedId ? changedColumn : column) + "\t" header "\t" key "\n";
  KX_TRAIN_ATTRIBUTES(KX_COLUMN_LINE)
#undef KX_COLUMN_LINE
  kxtest::WriteBytes("columns.tsv", columns);

  Step("start kestrix.exe");
  std::string command = std::string("\"") + argv[1] + "\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  Expect(CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &g_kestrix),
         "cannot start " + std::string(argv[1]) + " (error " + std::to_string(GetLastError()) + ")");
  HWND dialog = NextGeneration(nullptr, kStartTimeout);
  Shot("1-dialog");

  Step("compare the dialog with template 102");
  CompareWithTemplate(dialog);
  ExpectStatus(dialog, "", false);

  Step("the first dialog is centred on the work area");
  RECT work{}, first{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  GetWindowRect(dialog, &first);
  ExpectAt(dialog,
           POINT{work.left + (work.right - work.left - (first.right - first.left)) / 2,
                 work.top + (work.bottom - work.top - (first.bottom - first.top)) / 2},
           "the first dialog");

  Step("move the dialog, then change a column");
  const POINT moved{work.left + 40, work.top + 60};
  MoveTo(dialog, moved);
  HWND list = GetDlgItem(dialog, changedId);
  Expect(SendMessageA(list, CB_GETCOUNT, 0, 0) == 11, "the lists are not filled with 01 to 11");
  Expect(SendMessageA(list, CB_SETCURSEL, changedColumn - 1, 0) == changedColumn - 1, "cannot select an item");
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(changedId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
  dialog = NextGeneration(dialog);
  Expect(TextOf(GetDlgItem(dialog, changedId)) == Setting(changedColumn), "the list does not show the new column");
  ExpectAt(dialog, moved, "the generation after the move");

  Step("minimise the dialog, then convert before choosing a folder");
  ShowWindow(dialog, SW_MINIMIZE);
  WaitUntil(kStepTimeout, "the dialog minimised", [&] { return IsIconic(dialog) != FALSE; });
  Click(dialog, IDC_CONVERT);
  dialog = NextGeneration(dialog);
  ExpectStatus(dialog, StatusNoFolder, true);
  Expect(!IsIconic(dialog), "the generation after a minimised one is minimised");
  ExpectAt(dialog, moved, "the generation after a minimised one");
  Shot("2-no-folder");

  Step("choose a folder without trains.json");
  PickFolder(dialog, emptyFolder);
  dialog = NextGeneration(dialog);
  Expect(SameLetters(TextOf(GetDlgItem(dialog, IDC_FOLDER_TEXT)), DesktopPath(emptyFolder)),
         "the folder shows \"" + TextOf(GetDlgItem(dialog, IDC_FOLDER_TEXT)) + "\"");
  ExpectStatus(dialog, StatusNoTrainsFileInFolder, true);
  ExpectAt(dialog, moved, "the generation after the folder browser");
  Shot("3-no-trains-file");

  Step("choose the folder with trains.json");
  PickFolder(dialog, trainsFolder);
  dialog = NextGeneration(dialog);
  Expect(SameLetters(TextOf(GetDlgItem(dialog, IDC_FOLDER_TEXT)), DesktopPath(trainsFolder)),
         "the folder shows \"" + TextOf(GetDlgItem(dialog, IDC_FOLDER_TEXT)) + "\"");
  ExpectStatus(dialog, "", false);

  // At the left edge, the sheet window has room beside the dialog.
  Step("move the dialog to the left edge, then convert 1,000 trains");
  const POINT edge{work.left, moved.y};
  MoveTo(dialog, edge);
  const Clock::time_point converting = Clock::now();
  Click(dialog, IDC_CONVERT);
  // The spreadsheet application's window shows while the workbook fills;
  // its first sight is the shot of the conversion.
  HWND sheet = nullptr;
  RECT sheetPlace{};
  HWND done = nullptr;
  WaitUntil(kConvertTimeout, "\"Operation Done\" after the conversion", [&] {
    if (sheet == nullptr && (sheet = ShownSheetWindow()) != nullptr) {
      std::fprintf(stderr, "the sheet window shows after %.2f s\n", Seconds(Clock::now() - converting));
      GetWindowRect(sheet, &sheetPlace);
      Shot("4-converting");
    }
    done = ShownDialog();
    return done != nullptr && done != dialog && GetDlgItem(done, kStatusBarId) != nullptr && Text(done);
  });
  dialog = done;
  std::fprintf(stderr, "conversion: %.2f s\n", Seconds(Clock::now() - converting));
  // The trains are the working directory's, and the folder's differ.
  ExpectStatus(dialog, std::string(StatusDone) + " (" + NoteNotFolderTrainsFile + ")", false);
  Expect(sheet != nullptr, "no window of the spreadsheet application showed during the conversion");
  RECT dialogPlace{}, overlap{};
  GetWindowRect(dialog, &dialogPlace);
  const std::string places = Describe(sheetPlace) + " and " + Describe(dialogPlace);
  Expect(!IntersectRect(&overlap, &sheetPlace, &dialogPlace), "the sheet window covers the dialog: " + places);
  Expect(sheetPlace.left >= work.left && sheetPlace.top >= work.top && sheetPlace.right <= work.right &&
             sheetPlace.bottom <= work.bottom,
         "the sheet window is not wholly in the work area: " + places);
  ExpectAt(dialog, edge, "the generation after the conversion");
  Expect(ShownSheetWindow() == nullptr, "the spreadsheet application's window still shows after the conversion");
  Expect(SendMessageA(GetDlgItem(dialog, changedId), CB_GETCOUNT, 0, 0) == 11, "the lists are not filled again");
  Shot("5-done");

  Step("replace trains.json and convert again");
  // The first workbook and its trains kept for the check; then another list
  // in the working directory's trains.json while the dialog stays open.
  Expect(CopyFileA((DesktopPath(trainsFolder) + "\\trains.xlsx").c_str(), "first-trains.xlsx", FALSE) != 0 &&
             MoveFileExA("trains.json", "first-trains.json", MOVEFILE_REPLACE_EXISTING) != 0,
         "cannot keep the first workbook and its trains");
  kxtest::WriteBytes("trains.json", kxbench::TrainsJson(kChangedTrains, kxbench::Mix::Typical));
  Click(dialog, IDC_CONVERT);
  dialog = NextGeneration(dialog, kConvertTimeout);
  // The folder's trains.json differs from both lists.
  ExpectStatus(dialog, std::string(StatusDone) + " (" + NoteNotFolderTrainsFile + ", " + NoteTrainsFileReadAgain + ")",
               false);
  Shot("6-read-again");

  Step("exit");
  Click(dialog, IDCANCEL);
  Expect(WaitForSingleObject(g_kestrix.hProcess, 10000) == WAIT_OBJECT_0, "kestrix.exe still runs 10 s after Exit");
  DWORD code = 1;
  GetExitCodeProcess(g_kestrix.hProcess, &code);
  Expect(code == 0, "kestrix.exe ended with exit code " + std::to_string(code));
  Step("done");
  return 0;
}
