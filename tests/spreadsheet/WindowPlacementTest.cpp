// Where the spreadsheet application's window opens: beside the dialog, on
// the side with the most room, shrunk to that room down to a least size, and
// where not even that fits, over the dialog's near side; always wholly in the
// work area.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "platform/spreadsheet/WindowPlacement.h"

namespace {

using platform::spreadsheet::PlaceBeside;
using platform::spreadsheet::PlaceSheetWindow;
using platform::spreadsheet::WindowExtent;

std::string Describe(const RECT& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
}
bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}
// Whether a window over the dialog covers only a strip along one of its
// sides, less than half of it.
bool CoversOnlyASide(const RECT& window, const RECT& dialog) {
  const LONG width = std::min(window.right, dialog.right) - std::max(window.left, dialog.left);
  const LONG height = std::min(window.bottom, dialog.bottom) - std::max(window.top, dialog.top);
  const LONG dialogWidth = dialog.right - dialog.left, dialogHeight = dialog.bottom - dialog.top;
  return (height == dialogHeight && width * 2 < dialogWidth) || (width == dialogWidth && height * 2 < dialogHeight);
}

struct PlacementCase {
  const char* name;
  bool besideDialog;
  RECT dialog;
  RECT work;
  WindowExtent preferred;
  RECT expected;
};

void PrintTo(const PlacementCase& c, std::ostream* out) { *out << c.name; }

// 500 x 300 at the least; 16 pixels between the windows.
constexpr WindowExtent kLeast{500, 300};

class PlaceBesideTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(PlaceBesideTest, GoesBesideTheDialogWhollyInTheWorkArea) {
  const PlacementCase& c = GetParam();
  const RECT place = PlaceBeside(c.besideDialog ? &c.dialog : nullptr, c.work, c.preferred, kLeast);
  EXPECT_TRUE(Same(place, c.expected)) << Describe(place) << ", expected " << Describe(c.expected);
  EXPECT_TRUE(Inside(place, c.work)) << Describe(place);
}

// A 627 x 515 dialog.
INSTANTIATE_TEST_SUITE_P(
    Screens, PlaceBesideTest,
    ::testing::Values(
        // Centred on a wide screen: to the right, top edges level, as wide as
        // the room there.
        PlacementCase{
            "RightWhenItFits", true, {646, 342, 1273, 857}, {0, 0, 1920, 1200}, {816, 720}, {1289, 342, 1920, 1062}},
        // Dialog near the right edge: to the left, at the preferred size.
        PlacementCase{"LeftWhenTheRightIsNarrow",
                      true,
                      {1200, 100, 1827, 615},
                      {0, 0, 1920, 1200},
                      {816, 720},
                      {368, 100, 1184, 820}},
        // 600 pixels beside: shrunk to them, still beside.
        PlacementCase{
            "ShrunkToTheRoomBeside", true, {0, 0, 627, 515}, {0, 0, 1243, 1024}, {816, 720}, {643, 0, 1243, 720}},
        // 311 pixels on either side, fewer than the least width: the least
        // width at the screen's edge, over the dialog's right side.
        PlacementCase{"OverTheDialogsSideWhenTheRoomIsBelowTheLeast",
                      true,
                      {326, 254, 953, 769},
                      {0, 0, 1280, 1024},
                      {816, 720},
                      {780, 254, 1280, 974}},
        // Tall screen, narrow sides: below.
        PlacementCase{
            "BelowOnATallScreen", true, {100, 50, 727, 565}, {0, 0, 800, 1600}, {700, 700}, {100, 581, 800, 1281}},
        // Clamped into the work area, whose origin is not the screen's.
        PlacementCase{
            "KeptInTheWorkArea", true, {300, 600, 927, 1115}, {0, 40, 1920, 1160}, {816, 720}, {943, 440, 1759, 1160}},
        // Too little room on every side: the least height below, pushed up
        // over the dialog's bottom as far as the screen makes it.
        PlacementCase{"LeastSizeWithoutRoom", true, {0, 0, 627, 515}, {0, 0, 700, 600}, {816, 720}, {0, 300, 700, 600}},
        // A work area smaller than the least size: all of it.
        PlacementCase{
            "WorkAreaSmallerThanTheLeast", true, {0, 0, 300, 200}, {0, 0, 400, 250}, {816, 720}, {0, 0, 400, 250}},
        PlacementCase{"CentredWithoutADialog", false, {}, {0, 0, 1920, 1200}, {816, 720}, {552, 240, 1368, 960}}),
    [](const auto& info) { return std::string(info.param.name); });

struct ScreenCase {
  const char* name;
  RECT work;
  RECT dialog;  // the program's dialog, 627 x 515, as it stands
  RECT expected;
  bool overDialog;  // no room for the least width beside it
};

void PrintTo(const ScreenCase& c, std::ostream* out) { *out << c.name; }

class SheetWindowPlaceTest : public ::testing::TestWithParam<ScreenCase> {};

// At least the row numbers and the template's columns A to D (482 pixels)
// and a dozen rows; over the dialog only where the screen leaves no room
// beside it, and then only over a strip along its side towards the window.
TEST_P(SheetWindowPlaceTest, UsefulSizeWhollyOnTheScreen) {
  const ScreenCase& c = GetParam();
  const RECT place = PlaceSheetWindow(&c.dialog, c.work);
  EXPECT_TRUE(Same(place, c.expected)) << Describe(place) << ", expected " << Describe(c.expected);
  EXPECT_TRUE(Inside(place, c.work)) << Describe(place);
  EXPECT_GE(place.right - place.left, 500);
  EXPECT_GE(place.bottom - place.top, 300);
  const bool over = place.left < c.dialog.right && c.dialog.left < place.right;
  EXPECT_EQ(over, c.overDialog) << Describe(place);
  if (over) {
    EXPECT_TRUE(CoversOnlyASide(place, c.dialog)) << Describe(place);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Laptop, SheetWindowPlaceTest,
    ::testing::Values(
        // The dialog centred on the screen: 311 pixels on its right.
        ScreenCase{"Centred1280x800", {0, 0, 1280, 800}, {326, 142, 953, 657}, {780, 80, 1280, 800}, true},
        // With a panel of 32 pixels at the top.
        ScreenCase{"Centred1280x800BelowAPanel", {0, 32, 1280, 800}, {326, 158, 953, 673}, {780, 80, 1280, 800}, true},
        // The dialog moved to the left edge: room beside it.
        ScreenCase{"AtTheLeftEdge1280x800", {0, 0, 1280, 800}, {0, 142, 627, 657}, {643, 80, 1280, 800}, false},
        // Taller: more of the window fits below than on the right; at the
        // least height, over the dialog's bottom.
        ScreenCase{"Centred1280x1024", {0, 0, 1280, 1024}, {326, 254, 953, 769}, {320, 724, 1280, 1024}, true},
        // A full HD screen: beside, as wide as the room.
        ScreenCase{"Centred1920x1080", {0, 0, 1920, 1080}, {646, 282, 1273, 797}, {1289, 282, 1920, 1002}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
