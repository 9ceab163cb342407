// The FLTK renderer on a private Xvfb: what reaches the screen, read back
// pixel by pixel, and what the user's actions on the real window become.
#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <gtest/gtest.h>
// After GoogleTest: the tree's headers bring X11's macros (None), which would rename its names.
#include <FL/Fl_Tree.H>
#include <FL/x.H>

#include <algorithm>
#include <cctype>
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
#include "WindowManagerView.h"
#include "platform/fltk/FltkRenderer.h"
#include "platform/mfc/Afx.h"
#include "platform/shell/Shell.h"
#include "platform/win32/ComboBox.h"
#include "platform/win32/DialogTemplate.h"
#include "platform/win32/Icon.h"
#include "platform/win32/Metrics.h"
#include "platform/win32/Paint.h"
#include "platform/win32/Resource.h"
#include "platform/win32/Window.h"
#include "tests/gui/DisplayEnvironment.h"
#include "tests/support/PlatformState.h"
#include "tests/support/TempFolder.h"
#include "tests/support/XvfbServer.h"

namespace {

using kxtest::Rgb;
using kxtest::ScreenCapture;
using platform::InputEvent;

constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kFace{240, 240, 240};
constexpr int kStatusBarId = 0xE801;

RECT Inset(RECT r, int by) { return RECT{r.left + by, r.top + by, r.right - by, r.bottom - by}; }
int Area(const RECT& r) { return (r.right - r.left) * (r.bottom - r.top); }
POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

kxtest::DisplayEnvironment* const gui = kxtest::AddDisplayEnvironment("1280x1024x24");

class FltkRendererTest : public kxtest::PlatformStateTest {
 protected:
  void SetUp() override {
    PlatformStateTest::SetUp();
    if (!kxtest::XvfbServer::Installed()) GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps installs it)";
    ASSERT_NE(gui->renderer, nullptr) << gui->startError;
    renderer_ = gui->renderer.get();
    display_ = gui->display;
    kxtest::ForgetEarlierInput();
  }
  void TearDown() override {
    if (dialog_ != nullptr) {
      renderer_->HideDialog(dialog_);
      DestroyWindow(dialog_);
    }
  }

  // The program's main dialog as its first generation shows it, with a
  // status bar one pane wide (the client width less 100), shown.
  void ShowMainDialog(bool redStatus) {
    const platform::DialogTemplate* tmpl = platform::FindDialogTemplate(102);
    ASSERT_NE(tmpl, nullptr);
    dialog_ = platform::CreateDialogWindows(*tmpl, nullptr);
    ASSERT_NE(dialog_, nullptr);
    SetWindowTextA(GetDlgItem(dialog_, 1004), "Choose Folder");
    SetWindowTextA(GetDlgItem(dialog_, 1006), "2.1.0");
    const int combos[] = {1007, 1017, 1016, 1009, 1010, 1011, 1012, 1013, 1015};
    for (int i = 0; i < 9; ++i) {
      HWND combo = GetDlgItem(dialog_, combos[i]);
      for (const char* item : {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11"})
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
      const std::string setting = "0" + std::to_string(i + 1);
      SetWindowTextA(combo, setting.c_str());
    }
    icon_ = LoadIconA(nullptr, MAKEINTRESOURCEA(128));
    ASSERT_NE(icon_, nullptr);
    SendMessageA(dialog_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
    SendMessageA(dialog_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));
    RECT client{};
    GetClientRect(dialog_, &client);
    HWND bar = CreateWindowExA(0, "msctls_statusbar32", "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, dialog_,
                               reinterpret_cast<HMENU>(static_cast<LONG_PTR>(kStatusBarId)), nullptr, nullptr);
    ASSERT_NE(bar, nullptr);
    int paneRight = client.right - 100;
    SendMessageA(bar, SB_SETPARTS, 1, reinterpret_cast<LPARAM>(&paneRight));
    if (redStatus) SendMessageA(bar, SB_SETBKCOLOR, 0, RGB(255, 0, 0));
    SendMessageA(bar, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>("No trains.json File found\n"));
    // Centred on the work area, as the program places its first generation.
    const RECT work = renderer_->Screen().work;
    SetWindowPos(dialog_, nullptr, (work.left + work.right - client.right) / 2,
                 (work.top + work.bottom - client.bottom) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ShowWindow(dialog_, SW_SHOW);
    renderer_->ShowDialog(dialog_);
  }

  ScreenCapture Screenshot(const std::string& name) {
    const std::optional<RECT> area = renderer_->ClientAreaOnScreen(dialog_);
    EXPECT_TRUE(area.has_value());
    if (!area) return ScreenCapture();
    ScreenCapture capture = ScreenCapture::Take(display_, *area);
    EXPECT_FALSE(capture.Empty());
    capture.SavePpm(name + ".ppm");  // beside the test, for a person to look at
    return capture;
  }

  RECT ControlRect(int id) { return platform::GetChildRect(GetDlgItem(dialog_, id)); }

  platform::FltkRenderer* renderer_ = nullptr;
  std::string display_;
  HWND dialog_ = nullptr;
  HICON icon_ = nullptr;
};

TEST_F(FltkRendererTest, RedStatusBarIsRedOnScreenAndButtonsAreNot) {
  ShowMainDialog(/*redStatus=*/true);
  const ScreenCapture shot = Screenshot("fltk-main-dialog-red-status");
  ASSERT_FALSE(shot.Empty());
  ASSERT_EQ(shot.Height(), platform::DialogUnitsToPixelsY(317));

  // The bar's area right of its pane holds no text: all of it is red.
  const RECT bar = ControlRect(kStatusBarId);
  EXPECT_EQ(bar.bottom, shot.Height()) << "status bar along the bottom edge";
  const RECT rightOfPane{shot.Width() - 100 + 4, bar.top + 4, shot.Width() - 2, bar.bottom - 2};
  EXPECT_EQ(shot.Count(rightOfPane, kRed), Area(rightOfPane));
  // Inside the pane, the background around the text is red as well.
  const RECT pane{bar.left + 2, bar.top + 3, shot.Width() - 100 - 2, bar.bottom - 1};
  EXPECT_GT(shot.Count(pane, kRed), Area(pane) * 3 / 4);

  for (int id : {1000, 2, 1005}) {
    const RECT face = Inset(ControlRect(id), 3);
    EXPECT_EQ(shot.Count(face, kRed), 0) << "button " << id;
    EXPECT_GT(shot.Count(face, kFace), Area(face) / 2) << "button " << id;
  }
}

TEST_F(FltkRendererTest, StatusBarWithoutColourHasTheFaceColour) {
  ShowMainDialog(/*redStatus=*/false);
  const ScreenCapture shot = Screenshot("fltk-main-dialog");
  ASSERT_FALSE(shot.Empty());
  const RECT bar = ControlRect(kStatusBarId);
  const RECT rightOfPane{shot.Width() - 100 + 4, bar.top + 4, shot.Width() - 2, bar.bottom - 2};
  EXPECT_EQ(shot.Count(rightOfPane, kFace), Area(rightOfPane));
  EXPECT_EQ(shot.Count(RECT{0, 0, shot.Width(), shot.Height()}, kRed), 0);
}

TEST_F(FltkRendererTest, MinimisedDialogShowsOnlyThePaintedIcon) {
  ShowMainDialog(/*redStatus=*/false);
  ShowWindow(dialog_, SW_MINIMIZE);
  RECT client{};
  GetClientRect(dialog_, &client);
  const int cx = GetSystemMetrics(SM_CXICON), cy = GetSystemMetrics(SM_CYICON);
  const int x = (client.right - cx + 1) / 2, y = (client.bottom - cy + 1) / 2;
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(dialog_, &ps);
  DrawIcon(dc, x, y, icon_);
  EndPaint(dialog_, &ps);
  renderer_->UpdateDialog(dialog_);

  const ScreenCapture shot = Screenshot("fltk-main-dialog-minimised");
  ASSERT_FALSE(shot.Empty());
  const platform::IconImage* image = platform::PickIconImage(platform::GetIconImages(icon_), cx, cy);
  ASSERT_NE(image, nullptr);
  ASSERT_EQ(image->width, cx);
  int opaque = 0, matching = 0;
  for (int j = 0; j < cy; ++j) {
    for (int i = 0; i < cx; ++i) {
      const std::uint8_t* p = &image->rgba[static_cast<std::size_t>((j * cx + i) * 4)];
      if (p[3] != 255) continue;
      ++opaque;
      matching += shot.At(x + i, y + j) == Rgb{p[0], p[1], p[2]};
    }
  }
  ASSERT_GT(opaque, cx * cy / 4);
  EXPECT_EQ(matching, opaque);
  // The controls are not drawn while minimised.
  const RECT convert = ControlRect(1000);
  EXPECT_EQ(shot.Count(convert, kFace), Area(convert));
}

TEST_F(FltkRendererTest, WindowIsCaptionedFixedInSizeWithTheIconImages) {
  ShowMainDialog(/*redStatus=*/false);
  const kxtest::WindowManagerView view = kxtest::ReadShownWindow();
  EXPECT_EQ(view.title, "Kestrix");
  EXPECT_TRUE(view.fixedSize);
  // The class is the program file's name, its class name capitalised.
  std::string program = std::filesystem::read_symlink("/proc/self/exe").filename().string();
  EXPECT_EQ(view.instance, program);
  program[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(program[0])));
  EXPECT_EQ(view.wmClass, program);
  std::vector<std::pair<int, int>> expected;
  // One image per size: the window manager gets each size once.
  for (const platform::IconImage& image : platform::GetIconImages(icon_))
    if (std::find(expected.begin(), expected.end(), std::make_pair(image.width, image.height)) == expected.end())
      expected.emplace_back(image.width, image.height);
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(view.icons, expected);
}

RECT WindowRectOf(HWND window) {
  RECT place{};
  GetWindowRect(window, &place);
  return place;
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The shown window stands where the dialog's window rectangle says; a move
// of the window manager's (the user dragging it) reaches the rectangle.
TEST_F(FltkRendererTest, DialogStandsAtItsRectangleWhichFollowsTheWindowManagersMoves) {
  ShowMainDialog(/*redStatus=*/false);
  const std::optional<RECT> shown = renderer_->ClientAreaOnScreen(dialog_);
  ASSERT_TRUE(shown.has_value());
  EXPECT_TRUE(SameRect(*shown, WindowRectOf(dialog_)));

  XMoveWindow(fl_display, kxtest::ShownWindowId(), 100, 150);
  XSync(fl_display, False);
  for (int i = 0; i < 100 && WindowRectOf(dialog_).left != 100; ++i) Fl::wait(0.05);
  const RECT moved = WindowRectOf(dialog_);
  EXPECT_EQ(moved.left, 100);
  EXPECT_EQ(moved.top, 150);
  EXPECT_EQ(moved.right - moved.left, shown->right - shown->left);
  EXPECT_EQ(moved.bottom - moved.top, shown->bottom - shown->top);
}

// A dialog placed partly off the screen shows on it, with room for a title
// bar and a border, and its rectangle follows.
TEST_F(FltkRendererTest, DialogPlacedOffTheScreenShowsOnIt) {
  ShowMainDialog(/*redStatus=*/false);
  renderer_->HideDialog(dialog_);
  SetWindowPos(dialog_, nullptr, -300, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  renderer_->ShowDialog(dialog_);
  for (int i = 0; i < 100 && WindowRectOf(dialog_).left == -300; ++i) Fl::wait(0.05);
  const std::optional<RECT> shown = renderer_->ClientAreaOnScreen(dialog_);
  ASSERT_TRUE(shown.has_value());
  EXPECT_EQ(shown->left, 1);
  EXPECT_EQ(shown->top, 20);
  EXPECT_TRUE(SameRect(*shown, WindowRectOf(dialog_)));
}

struct InputCase {
  const char* name;
  enum class Act { ClickButton, PressKey, ClickFieldThenKey, CloseBox } act;
  int target;                     // control clicked
  std::vector<const char*> keys;  // X keysym names of the keys pressed, in order
  InputEvent::Kind kind;
  int id;
  int index;         // for SelectItem
  const char* text;  // for EditText
};

void PrintTo(const InputCase& c, std::ostream* os) { *os << c.name; }

class FltkRendererInputTest : public FltkRendererTest, public ::testing::WithParamInterface<InputCase> {};

TEST_P(FltkRendererInputTest, UserActionBecomesTheNextInput) {
  const InputCase& c = GetParam();
  ShowMainDialog(/*redStatus=*/false);
  switch (c.act) {
    case InputCase::Act::ClickButton:
      kxtest::ClickAt(Centre(ControlRect(c.target)));
      break;
    case InputCase::Act::PressKey:
      for (const char* key : c.keys) kxtest::PressKey(key);
      break;
    case InputCase::Act::ClickFieldThenKey: {
      // At the right end of the edit field, past its text.
      const RECT r = ControlRect(c.target);
      kxtest::ClickAt(POINT{r.right - platform::kComboFieldHeight, r.top + platform::kComboFieldHeight / 2});
      for (const char* key : c.keys) kxtest::PressKey(key);
      break;
    }
    case InputCase::Act::CloseBox:
      kxtest::UseCloseBox();
      break;
  }
  const InputEvent input = renderer_->WaitForInput(dialog_);
  EXPECT_EQ(input.kind, c.kind);
  EXPECT_EQ(input.id, c.id);
  if (c.kind == InputEvent::Kind::SelectItem) {
    EXPECT_EQ(input.index, c.index);
  }
  if (c.kind == InputEvent::Kind::EditText) {
    EXPECT_EQ(input.text, c.text);
  }
}

using Act = InputCase::Act;
using Kind = InputEvent::Kind;
INSTANTIATE_TEST_SUITE_P(
    Actions, FltkRendererInputTest,
    ::testing::Values(
        InputCase{"ClickExit", Act::ClickButton, 2, {}, Kind::Click, 2, -1, ""},
        InputCase{"ClickFolderButton", Act::ClickButton, 1005, {}, Kind::Click, 1005, -1, ""},
        // The focus starts on the first tab stop, the default button 1000.
        InputCase{"EnterOnFirstTabStop", Act::PressKey, 0, {"Return"}, Kind::Click, 1000, -1, ""},
        // Tab follows the tab stops in template order: 1000, 2, 1005, 1007 ...
        InputCase{"TabToExitThenEnter", Act::PressKey, 0, {"Tab", "Return"}, Kind::Click, 2, -1, ""},
        InputCase{"TabToFirstComboThenType",
                  Act::PressKey,
                  0,
                  {"Tab", "Tab", "Tab", "End", "x"},
                  Kind::EditText,
                  1007,
                  -1,
                  "01x"},
        InputCase{"EnterInComboField", Act::ClickFieldThenKey, 1007, {"Return"}, Kind::Enter, 0, -1, ""},
        InputCase{"Escape", Act::PressKey, 0, {"Escape"}, Kind::Escape, 0, -1, ""},
        InputCase{"CloseBox", Act::CloseBox, 0, {}, Kind::Close, 0, -1, ""},
        InputCase{"TypeInComboField", Act::ClickFieldThenKey, 1017, {"a"}, Kind::EditText, 1017, -1, "02a"},
        // 1016 shows "03", item 2, without a selection: Down selects item 3.
        // F4 drops the list down; in it Down twice highlights the second item, Return picks it.
        InputCase{"PickFromDroppedDownList",
                  Act::ClickFieldThenKey,
                  1009,
                  {"F4", "Down", "Down", "Return"},
                  Kind::SelectItem,
                  1009,
                  1,
                  ""},
        InputCase{"DownStepsToNextItem", Act::ClickFieldThenKey, 1016, {"Down"}, Kind::SelectItem, 1016, 3, ""}),
    [](const ::testing::TestParamInfo<InputCase>& info) { return std::string(info.param.name); });

// The folder browser is acted on while it is on the screen: a timer looks for
// its window by its caption and, once per tick, takes the next step: a key
// (an X keysym name) or a click "@x,y" in the window.
struct BrowserUser {
  std::vector<std::vector<std::string>> steps;
  std::string display;
  std::string screenshot;  // where the browser's picture is saved before each step
  double tick = 0.05;
  int stepsTaken = 0;
  int idleTicks = 0;                               // ticks the browser stayed after the last step
  std::function<void(Fl_Window*)> look = nullptr;  // what the user looks at before the first step
};

void ActOnBrowser(void* data) {
  auto* user = static_cast<BrowserUser*>(data);
  Fl_Window* window = Fl::first_window();
  if (window != nullptr && window->label() != nullptr && std::string(window->label()) == "Browse For Folder" &&
      user->stepsTaken < static_cast<int>(user->steps.size())) {
    // A user acts on what is on the screen, in the window that has the focus:
    // keys sent before either were lost on a loaded machine.
    window->wait_for_expose();
    kxtest::FocusShownWindow();
    const RECT area{window->x(), window->y(), window->x() + window->w(), window->y() + window->h()};
    ScreenCapture::Take(user->display, area).SavePpm(user->screenshot);
    if (user->stepsTaken == 0 && user->look) user->look(window);
    for (const std::string& step : user->steps[static_cast<std::size_t>(user->stepsTaken)]) {
      int x = 0, y = 0;
      if (std::sscanf(step.c_str(), "@%d,%d", &x, &y) == 2)
        kxtest::ClickAt(POINT{x, y});
      else
        kxtest::PressKey(step.c_str());
    }
    ++user->stepsTaken;
  } else if (window != nullptr && ++user->idleTicks > 40) {
    // The steps did not close it: cancel, so that the test fails instead of hanging.
    kxtest::PressKey("Escape");
  }
  Fl::repeat_timeout(user->tick, ActOnBrowser, data);
}

// The keys that type the text, one step each.
std::vector<std::vector<std::string>> Typed(const std::string& text) {
  std::vector<std::vector<std::string>> steps;
  for (char c : text)
    steps.push_back({c == '/' ? "slash" : c == ' ' ? "space" : c == '.' ? "period" : std::string(1, c)});
  return steps;
}

struct BrowserCase {
  const char* name;
  std::vector<std::vector<std::string>> steps;
  const char* picks;  // the answer relative to the working directory ("." for it), or null for none
};

void PrintTo(const BrowserCase& c, std::ostream* os) { *os << c.name; }

// Each case in a fresh working directory holding srv/sim and srv/simulations,
// names a completing chooser would mix up.
class FltkFolderBrowserTest : public FltkRendererTest, public ::testing::WithParamInterface<BrowserCase> {
 protected:
  void SetUp() override {
    FltkRendererTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    previous_ = std::filesystem::current_path();
    scratch_.emplace("kx-gui-work");
    work_ = scratch_->Path();
    std::filesystem::create_directories(work_ / "srv" / "sim");
    std::filesystem::create_directories(work_ / "srv" / "simulations");
    std::filesystem::current_path(work_);
  }
  void TearDown() override {
    if (!work_.empty()) {
      std::filesystem::current_path(previous_);
      scratch_.reset();
    }
    FltkRendererTest::TearDown();
  }

  std::optional<std::string> Browse(std::vector<std::vector<std::string>> steps, int* stepsTaken = nullptr,
                                    HWND owner = nullptr, std::function<void(Fl_Window*)> look = {}) {
    BrowserUser user{std::move(steps), display_, (previous_ / "fltk-folder-browser.ppm").string(), 0.03};
    user.look = std::move(look);
    Fl::add_timeout(user.tick, ActOnBrowser, &user);
    std::optional<std::string> answer =
        renderer_->BrowseForFolder(owner, "Select Simulation folder", BIF_NEWDIALOGSTYLE | BIF_EDITBOX);
    Fl::remove_timeout(ActOnBrowser, &user);
    // Every step found the browser on the screen.
    EXPECT_EQ(user.stepsTaken, static_cast<int>(user.steps.size()));
    if (stepsTaken != nullptr) *stepsTaken = user.stepsTaken;
    return answer;
  }

  std::filesystem::path previous_;
  std::optional<kxtest::TempFolder> scratch_;
  std::filesystem::path work_;
};

TEST_P(FltkFolderBrowserTest, AnswersWithAnExistingFolderOrNothing) {
  const BrowserCase& c = GetParam();
  const std::optional<std::string> answer = Browse(c.steps);
  if (c.picks != nullptr) {
    std::string expected = (work_ / c.picks).lexically_normal().string();
    if (expected.size() > 1 && expected.back() == '/') expected.pop_back();
    EXPECT_EQ(answer, std::optional<std::string>(expected));
    EXPECT_TRUE(std::filesystem::is_directory(work_ / c.picks));
  } else {
    EXPECT_EQ(answer, std::nullopt);
  }
}

std::vector<std::vector<std::string>> Then(std::vector<std::vector<std::string>> steps,
                                           std::vector<std::vector<std::string>> more) {
  steps.insert(steps.end(), more.begin(), more.end());
  return steps;
}

INSTANTIATE_TEST_SUITE_P(
    Answers, FltkFolderBrowserTest,
    ::testing::Values(
        // It starts in the working directory, shown in the field.
        BrowserCase{"EnterPicksTheShownFolder", {{"Return"}}, "."}, BrowserCase{"EscapeCancels", {{"Escape"}}, nullptr},
        // A typed name of no folder is refused: the browser stays for the next step.
        BrowserCase{"MissingFolderIsRefused", {{"n", "o", "Return"}, {"Escape"}}, nullptr},
        // Key by key, 30 ms apart: the path stays as typed, taken in the shown folder.
        BrowserCase{"TypedPathStaysAsTyped", Then(Typed("srv/sim/"), {{"Return"}}), "srv/sim"},
        BrowserCase{"TypedPathThenOk", Then(Typed("srv/simulations"), {{"@206,392"}}), "srv/simulations"},
        BrowserCase{"CancelButton", Then(Typed("srv"), {{"@290,392"}}), nullptr},
        // Make New Folder makes one in the shown folder and selects it.
        BrowserCase{"MakeNewFolder", {{"@72,392"}, {"Return"}}, "New Folder"}),
    [](const ::testing::TestParamInfo<BrowserCase>& info) { return std::string(info.param.name); });

// The next browsing starts where the last one answered; once that folder is
// gone, in the working directory again.
TEST_F(FltkFolderBrowserTest, StartsInTheFolderAnsweredLast) {
  ASSERT_EQ(Browse(Then(Typed("srv/sim"), {{"Return"}})), std::optional<std::string>((work_ / "srv/sim").string()));
  EXPECT_EQ(Browse({{"Return"}}), std::optional<std::string>((work_ / "srv/sim").string()));
  EXPECT_EQ(Browse(Then(Typed("../simulations"), {{"Return"}})),
            std::optional<std::string>((work_ / "srv/simulations").string()));
  std::filesystem::remove(work_ / "srv/simulations");
  EXPECT_EQ(Browse({{"Return"}}), std::optional<std::string>(work_.string()));
}

// Over the dialog that opened it, as the shell places it, and, scrolled to a
// folder deep in the tree, the tree's top row is whole.
TEST_F(FltkFolderBrowserTest, OpensCentredOverItsOwnerWithTheTreesTopRowWhole) {
  ShowMainDialog(/*redStatus=*/false);
  Fl_Window* dialog = Fl::first_window();
  ASSERT_NE(dialog, nullptr);
  std::optional<POINT> dialogCentre, browserCentre;
  int cutAtTop = -1;  // pixels of the top row above the tree's edge
  auto look = [&](Fl_Window* browser) {
    // The tree scrolls to the selected folder, then to whole rows, over the
    // drawings after its first: on a loaded machine the first tick can come
    // between them.
    for (int i = 0; i < 5; ++i) Fl::check();
    dialogCentre = POINT{dialog->x() + dialog->w() / 2, dialog->y() + dialog->h() / 2};
    browserCentre = POINT{browser->x() + browser->w() / 2, browser->y() + browser->h() / 2};
    for (int i = 0; i < browser->children(); ++i)
      if (auto* tree = dynamic_cast<Fl_Tree*>(browser->child(i))) {
        const int top = tree->y() + Fl::box_dy(tree->box());
        for (Fl_Tree_Item* item = tree->first_visible_item(); item != nullptr && cutAtTop < 0;
             item = tree->next_item(item, FL_Down, true))
          if (item->y() + item->h() > top) cutAtTop = std::max(0, top - item->y());
      }
  };
  const std::filesystem::path deep = work_ / "srv" / "sim";
  ASSERT_EQ(Browse(Then(Typed("srv/sim"), {{"Return"}})), std::optional<std::string>(deep.string()));
  EXPECT_EQ(Browse({{"Return"}}, nullptr, dialog_, look), std::optional<std::string>(deep.string()));
  ASSERT_TRUE(dialogCentre && browserCentre);
  EXPECT_LE(std::abs(browserCentre->x - dialogCentre->x), 1);
  EXPECT_LE(std::abs(browserCentre->y - dialogCentre->y), 1);
  EXPECT_EQ(cutAtTop, 0);
}

// Generations of the main dialog run modally through the real windows, each
// opened from a command of the one before (after it ended, as the program's
// commands do), the innermost cancelled.
class GenerationDlg : public CDialog {
 public:
  GenerationDlg() : CDialog(102) {}
  afx_msg void OnReopen() {
    OnOK();
    GenerationDlg next;
    next.DoModal();
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(GenerationDlg, CDialog)
ON_BN_CLICKED(1005, &GenerationDlg::OnReopen)
END_MESSAGE_MAP()

// Acts on each newly shown window: "..." in the first ones, then Escape.
struct GenerationUser {
  int reopenings;
  int windowsSeen = 0;
  int windowsAtOnce = 0;   // the most top-level windows shown together
  unsigned long last = 0;  // X window id of the window acted on last
};

void ActOnGeneration(void* data) {
  auto* user = static_cast<GenerationUser*>(data);
  const unsigned long window = kxtest::ShownWindowId();
  if (window != 0 && window != user->last) {
    user->last = window;
    ++user->windowsSeen;
    int shown = 0;
    for (Fl_Window* w = Fl::first_window(); w != nullptr; w = Fl::next_window(w)) shown += w->shown() ? 1 : 0;
    user->windowsAtOnce = std::max(user->windowsAtOnce, shown);
    if (user->windowsSeen <= user->reopenings) {
      const RECT folderButton = platform::DialogRectToPixels(335, 18, 25, 11);
      kxtest::ClickAt(Centre(folderButton));
    } else {
      kxtest::PressKey("Escape");
    }
  }
  Fl::repeat_timeout(0.05, ActOnGeneration, data);
}

TEST_F(FltkRendererTest, NestedGenerationsShowOneWindowAtATimeAndUnwindOnEscape) {
  platform::SetRenderer(renderer_);
  GenerationUser user{/*reopenings=*/4};
  Fl::add_timeout(0.05, ActOnGeneration, &user);
  GenerationDlg first;
  EXPECT_EQ(first.DoModal(), IDOK);  // the first generation ended by its command
  Fl::remove_timeout(ActOnGeneration, &user);
  EXPECT_EQ(user.windowsSeen, 5);
  EXPECT_EQ(user.windowsAtOnce, 1);
  EXPECT_EQ(Fl::first_window(), nullptr);
}

}  // namespace
