// The window model: windows, handles, the built-in classes' messages.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/win32/ComboBox.h"
#include "platform/win32/CommonControls.h"
#include "platform/win32/LastError.h"
#include "platform/win32/StatusBar.h"
#include "platform/win32/Window.h"
#include "tests/support/PlatformState.h"

namespace {

HMENU Id(int id) { return reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)); }

class WindowModelTest : public kxtest::PlatformStateTest {
 protected:
  void SetUp() override {
    PlatformStateTest::SetUp();
    dialog_ = CreateWindowExA(0, "#32770", "Frame", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(dialog_, nullptr);
  }
  void TearDown() override { DestroyWindow(dialog_); }

  HWND Child(LPCSTR className, int id, DWORD style = 0, LPCSTR text = "") {
    return CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, 10, 20, 30, 40, dialog_, Id(id), nullptr,
                           nullptr);
  }
  static std::string Text(HWND hWnd) {
    char buffer[256];
    GetWindowTextA(hWnd, buffer, sizeof buffer);
    return buffer;
  }

  HWND dialog_ = nullptr;
};

TEST_F(WindowModelTest, ChildWindowsCarryClassIdTextRectangleAndParent) {
  HWND button = Child("BUTTON", 1005, BS_DEFPUSHBUTTON, "...");
  HWND label = Child("Static", -1, SS_CENTER, "Version");
  char className[32];
  GetClassNameA(button, className, sizeof className);
  EXPECT_STREQ(className, "Button");
  EXPECT_EQ(GetDlgCtrlID(button), 1005);
  EXPECT_EQ(GetDlgItem(dialog_, 1005), button);
  EXPECT_EQ(GetDlgItem(dialog_, -1), label);
  EXPECT_EQ(GetDlgItem(dialog_, 77), nullptr);
  EXPECT_EQ(GetParent(button), dialog_);
  EXPECT_EQ(GetWindow(dialog_, GW_CHILD), button);
  EXPECT_EQ(GetWindow(button, GW_HWNDNEXT), label);
  EXPECT_EQ(GetWindow(label, GW_HWNDNEXT), nullptr);
  EXPECT_EQ(Text(button), "...");
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrA(button, GWL_STYLE)) & BS_TYPEMASK, DWORD{BS_DEFPUSHBUTTON});
  RECT r = platform::GetChildRect(button);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.top, 20);
  EXPECT_EQ(r.right, 40);
  EXPECT_EQ(r.bottom, 60);
  RECT client;
  ASSERT_TRUE(GetClientRect(button, &client));
  EXPECT_EQ(client.right, 30);
  EXPECT_EQ(client.bottom, 40);
}

TEST_F(WindowModelTest, TextIsCutToTheCallersBuffer) {
  HWND label = Child("Static", 1004, 0, "Choose Folder");
  char small[6] = "xxxxx";
  EXPECT_EQ(GetWindowTextA(label, small, sizeof small), 5);
  EXPECT_STREQ(small, "Choos");
  EXPECT_EQ(GetWindowTextLengthA(label), 13);
  SetWindowTextA(label, "C:\\Sim");
  EXPECT_EQ(Text(label), "C:\\Sim");
}

TEST_F(WindowModelTest, DestroyedWindowsLeaveStaleHandles) {
  HWND combo = Child("ComboBox", 1007, CBS_DROPDOWN);
  std::vector<UINT> seen;
  DestroyWindow(dialog_);
  EXPECT_FALSE(IsWindow(dialog_));
  EXPECT_FALSE(IsWindow(combo));
  SetLastError(0);
  EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_WINDOW_HANDLE});
  EXPECT_EQ(GetDlgItem(dialog_, 1007), nullptr);
  // A new window never takes an old handle.
  HWND again = CreateWindowExA(0, "#32770", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  EXPECT_NE(again, dialog_);
  EXPECT_NE(again, combo);
  dialog_ = again;
}

TEST_F(WindowModelTest, EnumWindowsVisitsTheTopLevelWindowsInCreationOrder) {
  HWND child = Child("Static", 1004);
  HWND popup = CreateWindowExA(0, "#32770", "Owned", WS_POPUP, 0, 0, 1, 1, dialog_, nullptr, nullptr, nullptr);
  ASSERT_NE(popup, nullptr);
  HWND destroyed = CreateWindowExA(0, "#32770", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  DestroyWindow(destroyed);
  struct Visit {
    std::vector<HWND> seen;
    std::size_t stopAfter;
  };
  auto record = [](HWND window, LPARAM visit) -> BOOL {
    auto* v = reinterpret_cast<Visit*>(visit);
    v->seen.push_back(window);
    return v->seen.size() < v->stopAfter;
  };
  Visit all{{}, 100};
  EXPECT_TRUE(EnumWindows(record, reinterpret_cast<LPARAM>(&all)));
  EXPECT_EQ(all.seen, (std::vector<HWND>{dialog_, popup}));
  EXPECT_EQ(std::count(all.seen.begin(), all.seen.end(), child), 0);
  Visit first{{}, 1};
  EXPECT_FALSE(EnumWindows(record, reinterpret_cast<LPARAM>(&first)));
  EXPECT_EQ(first.seen, (std::vector<HWND>{dialog_}));
  DestroyWindow(popup);
}

TEST_F(WindowModelTest, ChildWithoutParentIsRefused) {
  SetLastError(0);
  EXPECT_EQ(CreateWindowExA(0, "Button", "", WS_CHILD, 0, 0, 1, 1, nullptr, Id(1), nullptr, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_TLW_WITH_WSCHILD});
}

TEST_F(WindowModelTest, UnknownWindowClassAbortsLoudly) {
  EXPECT_DEATH(Child("Edit", 5), "window class \"Edit\" is not supported");
}

TEST_F(WindowModelTest, ShowMinimiseAndRestore) {
  EXPECT_FALSE(IsWindowVisible(dialog_));
  ShowWindow(dialog_, SW_SHOW);
  EXPECT_TRUE(IsWindowVisible(dialog_));
  EXPECT_FALSE(IsIconic(dialog_));
  ShowWindow(dialog_, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(dialog_));
  ShowWindow(dialog_, SW_RESTORE);
  EXPECT_FALSE(IsIconic(dialog_));
  ShowWindow(dialog_, SW_HIDE);
  EXPECT_FALSE(IsWindowVisible(Child("Static", 3)));
}

// A top-level window's rectangle is on the screen; a child's window
// rectangle is its parent's client coordinates moved there.
TEST_F(WindowModelTest, WindowRectanglesAreInScreenCoordinates) {
  HWND label = Child("Static", 1);
  ASSERT_TRUE(SetWindowPos(dialog_, nullptr, 100, -50, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE));
  RECT place{}, client{};
  ASSERT_TRUE(GetWindowRect(dialog_, &place));
  EXPECT_EQ(place.left, 100);
  EXPECT_EQ(place.top, -50);
  EXPECT_EQ(place.right, 400);
  EXPECT_EQ(place.bottom, 150);
  ASSERT_TRUE(GetClientRect(dialog_, &client));
  EXPECT_EQ(client.right, 300);
  EXPECT_EQ(client.bottom, 200);
  ASSERT_TRUE(GetWindowRect(label, &place));
  EXPECT_EQ(place.left, 110);
  EXPECT_EQ(place.top, -30);
  EXPECT_EQ(place.right, 140);
  EXPECT_EQ(place.bottom, 10);
  EXPECT_EQ(platform::GetChildRect(label).left, 10);  // in its parent, as before
}

// Counts the WM_SIZE messages a window gets.
int g_sizes = 0;
WNDPROC g_sizeSuper = nullptr;
LRESULT CountSizes(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_SIZE) ++g_sizes;
  return CallWindowProcA(g_sizeSuper, hWnd, msg, wParam, lParam);
}

struct PositionCase {
  const char* name;
  int x, y, cx, cy;
  UINT flags;
  RECT expected;
  int sizes;  // WM_SIZE messages sent
};

void PrintTo(const PositionCase& c, std::ostream* os) { *os << c.name; }

class SetWindowPosTest : public WindowModelTest, public ::testing::WithParamInterface<PositionCase> {};

// The dialog starts at 0, 0, 300 x 200.
TEST_P(SetWindowPosTest, MovesAndSizesAsTheFlagsSay) {
  const PositionCase& c = GetParam();
  g_sizes = 0;
  g_sizeSuper =
      reinterpret_cast<WNDPROC>(SetWindowLongPtrA(dialog_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountSizes)));
  ASSERT_TRUE(SetWindowPos(dialog_, nullptr, c.x, c.y, c.cx, c.cy, c.flags | SWP_NOZORDER));
  RECT place{};
  GetWindowRect(dialog_, &place);
  EXPECT_EQ(place.left, c.expected.left);
  EXPECT_EQ(place.top, c.expected.top);
  EXPECT_EQ(place.right, c.expected.right);
  EXPECT_EQ(place.bottom, c.expected.bottom);
  EXPECT_EQ(g_sizes, c.sizes);
}

INSTANTIATE_TEST_SUITE_P(Flags, SetWindowPosTest,
                         ::testing::Values(PositionCase{"MoveOnly", 7, 8, 1, 1, SWP_NOSIZE, {7, 8, 307, 208}, 0},
                                           PositionCase{"SizeOnly", 7, 8, 50, 60, SWP_NOMOVE, {0, 0, 50, 60}, 1},
                                           PositionCase{"Both", 7, 8, 50, 60, 0, {7, 8, 57, 68}, 1},
                                           PositionCase{"SameSize", 7, 8, 300, 200, 0, {7, 8, 307, 208}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowModelTest, PlacesOfAStaleHandleFail) {
  HWND stale = dialog_;
  DestroyWindow(dialog_);
  dialog_ = nullptr;
  RECT place{1, 2, 3, 4};
  EXPECT_FALSE(GetWindowRect(stale, &place));
  EXPECT_EQ(place.left, 1);
  EXPECT_FALSE(SetWindowPos(stale, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
}

TEST_F(WindowModelTest, IconsAreKeptPerSize) {
  HICON big = reinterpret_cast<HICON>(0x10);
  HICON small = reinterpret_cast<HICON>(0x20);
  EXPECT_EQ(SendMessageA(dialog_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big)), 0);
  SendMessageA(dialog_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
  EXPECT_EQ(SendMessageA(dialog_, WM_SETICON, ICON_BIG, 0), reinterpret_cast<LRESULT>(big));
  EXPECT_EQ(SendMessageA(dialog_, WM_GETICON, ICON_SMALL, 0), reinterpret_cast<LRESULT>(small));
}

// A procedure put in front of a window's own sees its messages first.
LRESULT g_lastMessage = 0;
WNDPROC g_super = nullptr;
LRESULT Spy(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  g_lastMessage = msg;
  return CallWindowProcA(g_super, hWnd, msg, wParam, lParam);
}

TEST_F(WindowModelTest, SubclassedProcedureSeesMessagesAndForwards) {
  HWND label = Child("Static", 1, 0, "abc");
  g_super = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(label, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Spy)));
  EXPECT_EQ(GetWindowTextLengthA(label), 3);
  EXPECT_EQ(g_lastMessage, WM_GETTEXTLENGTH);
}

using CommonControlsTest = kxtest::PlatformStateTest;

TEST_F(CommonControlsTest, RegistrationChecksTheStructureSize) {
  INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
  EXPECT_EQ(sizeof controls, 8u);
  EXPECT_TRUE(InitCommonControlsEx(&controls));
  controls.dwSize = 12;
  EXPECT_FALSE(InitCommonControlsEx(&controls));
  EXPECT_FALSE(InitCommonControlsEx(nullptr));
}

// Combo boxes.

LRESULT Add(HWND combo, const char* text) {
  return SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

struct SortCase {
  DWORD style;
  std::vector<const char*> added;
  std::vector<int> positions;  // CB_ADDSTRING results
  std::vector<std::string> list;
};

// Names the case in the test list by what it adds.
void PrintTo(const SortCase& c, std::ostream* os) {
  *os << ((c.style & CBS_SORT) ? "sorted" : "unsorted");
  for (const char* item : c.added) {
    *os << ' ';
    for (const char* p = item; *p != '\0'; ++p) {
      unsigned char byte = static_cast<unsigned char>(*p);
      if (byte < 0x80) {
        *os << *p;
      } else {
        static const char hex[] = "0123456789ABCDEF";
        *os << "\\x" << hex[byte >> 4] << hex[byte & 15];
      }
    }
  }
}

class ComboSortTest : public WindowModelTest, public ::testing::WithParamInterface<SortCase> {};

TEST_P(ComboSortTest, AddStringPlacesItems) {
  const SortCase& c = GetParam();
  HWND combo = Child("ComboBox", 1007, c.style);
  std::vector<int> positions;
  for (const char* item : c.added) positions.push_back(static_cast<int>(Add(combo, item)));
  EXPECT_EQ(positions, c.positions);
  EXPECT_EQ(platform::GetComboItems(combo), c.list);
  EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), static_cast<LRESULT>(c.list.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Styles, ComboSortTest,
    ::testing::Values(
        SortCase{CBS_DROPDOWN | CBS_SORT, {"02", "11", "01", "10"}, {0, 1, 0, 2}, {"01", "02", "10", "11"}},
        SortCase{CBS_DROPDOWN | CBS_SORT,
                 {"beta", "Alpha", "alpha", "BETA"},
                 {0, 0, 1, 3},
                 {"Alpha", "alpha", "beta", "BETA"}},
        // Windows-1252 capitals fold too: "\xC9t\xE9" equals "\xE9t\xE9" and goes after it.
        SortCase{CBS_DROPDOWN | CBS_SORT, {"\xE9t\xE9", "\xC9t\xE9"}, {0, 1}, {"\xE9t\xE9", "\xC9t\xE9"}},
        // So do UTF-8 capitals (this program carries the UTF-8 manifest): "\u00C9t\u00E9" equals "\u00E9t\u00E9".
        SortCase{CBS_DROPDOWN | CBS_SORT,
                 {"\xC3\xA9t\xC3\xA9", "\xC3\x89t\xC3\xA9"},
                 {0, 1},
                 {"\xC3\xA9t\xC3\xA9", "\xC3\x89t\xC3\xA9"}},
        SortCase{CBS_DROPDOWN, {"b", "a", "c"}, {0, 1, 2}, {"b", "a", "c"}}));

TEST_F(WindowModelTest, ComboListMessages) {
  HWND combo = Child("ComboBox", 1007, CBS_DROPDOWN | CBS_SORT);
  for (const char* item : {"03", "01", "02"}) Add(combo, item);
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), CB_ERR);
  EXPECT_EQ(SendMessageA(combo, CB_SETCURSEL, 2, 0), 2);
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(Text(combo), "03");  // the edit field shows the selected item
  char item[5] = "xxxx";
  EXPECT_EQ(SendMessageA(combo, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(item)), 2);
  EXPECT_STREQ(item, "02");
  EXPECT_EQ(SendMessageA(combo, CB_GETLBTEXTLEN, 1, 0), 2);
  EXPECT_EQ(SendMessageA(combo, CB_GETLBTEXT, 3, reinterpret_cast<LPARAM>(item)), CB_ERR);
  EXPECT_EQ(SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(-1), 0), CB_ERR);
  EXPECT_EQ(SendMessageA(combo, CB_SETCURSEL, 7, 0), CB_ERR);
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), CB_ERR);
  // The selection follows its item when an item is inserted before it.
  SendMessageA(combo, CB_SETCURSEL, 1, 0);
  Add(combo, "00");
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 2);
  SetWindowTextA(combo, "typed");
  EXPECT_EQ(Text(combo), "typed");
  EXPECT_EQ(SendMessageA(combo, CB_RESETCONTENT, 0, 0), 0);
  EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), CB_ERR);
  EXPECT_EQ(Text(combo), "");
}

// Status bars.

TEST_F(WindowModelTest, StatusBarLiesAlongTheBottomWithPartsTextAndColour) {
  HWND bar = Child("msctls_statusbar32", 0xE801);
  RECT r = platform::GetChildRect(bar);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.right, 300);
  EXPECT_EQ(r.bottom, 200);
  EXPECT_EQ(r.top, 200 - platform::kStatusBarHeight);

  EXPECT_EQ(platform::GetStatusBarBkColor(bar), COLORREF{CLR_DEFAULT});
  EXPECT_EQ(static_cast<COLORREF>(SendMessageA(bar, SB_SETBKCOLOR, 0, 0x000000FF)), COLORREF{CLR_DEFAULT});
  EXPECT_EQ(platform::GetStatusBarBkColor(bar), COLORREF{0x000000FF});

  int rights[2] = {100, -1};
  EXPECT_TRUE(SendMessageA(bar, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(rights)));
  EXPECT_TRUE(SendMessageA(bar, SB_SETTEXTA, 1 | SBT_NOBORDERS, reinterpret_cast<LPARAM>("Operation Done")));
  EXPECT_FALSE(SendMessageA(bar, SB_SETTEXTA, 2, reinterpret_cast<LPARAM>("no such part")));
  LRESULT lengthAndType = SendMessageA(bar, SB_GETTEXTLENGTHA, 1, 0);
  EXPECT_EQ(LOWORD(lengthAndType), 14);
  EXPECT_EQ(HIWORD(lengthAndType), SBT_NOBORDERS);
  char text[15];
  SendMessageA(bar, SB_GETTEXTA, 1, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, "Operation Done");
  std::vector<platform::StatusBarPart> parts = platform::GetStatusBarParts(bar);
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0].right, 100);
  EXPECT_EQ(parts[0].text, "");
  EXPECT_EQ(parts[1].right, -1);
}

}  // namespace
