// Where the spreadsheet application's window opens: beside the dialog, on
// the side with the most room, never over it while the screen has room.
#include <gtest/gtest.h>

#include "platform/fltk/SheetWindowViews.h"

namespace {

struct PlacementCase {
  const char* name;
  bool besideDialog;
  RECT dialog;
  RECT work;
  int width, height;  // preferred
  RECT expected;
};

void PrintTo(const PlacementCase& c, std::ostream* out) { *out << c.name; }

class SheetPlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(SheetPlacementTest, GoesBesideTheDialog) {
  const PlacementCase& c = GetParam();
  const RECT place = platform::PlaceBeside(c.besideDialog ? &c.dialog : nullptr, c.work, c.width, c.height);
  EXPECT_EQ(place.left, c.expected.left);
  EXPECT_EQ(place.top, c.expected.top);
  EXPECT_EQ(place.right, c.expected.right);
  EXPECT_EQ(place.bottom, c.expected.bottom);
}

// A 627 x 515 dialog; 16 pixels between the windows.
INSTANTIATE_TEST_SUITE_P(
    Screens, SheetPlacementTest,
    ::testing::Values(
        // Centred on a wide screen: to the right, top edges level, full size.
        PlacementCase{"RightWhenItFits",
                      true,
                      {646, 342, 1273, 857},
                      {0, 0, 1920, 1200},
                      816,
                      720,
                      {1289, 342, 2105 - 185, 1062}},
        // Dialog near the right edge: to the left.
        PlacementCase{"LeftWhenTheRightIsNarrow",
                      true,
                      {1200, 100, 1827, 615},
                      {0, 0, 1920, 1200},
                      816,
                      720,
                      {368, 100, 1184, 820}},
        // Side rooms of 311 pixels: shrunk to that width, still beside.
        PlacementCase{
            "ShrunkToTheRoomBeside", true, {326, 254, 953, 769}, {0, 0, 1280, 1024}, 816, 720, {969, 254, 1280, 974}},
        // Tall screen, narrow sides: below.
        PlacementCase{
            "BelowOnATallScreen", true, {100, 50, 727, 565}, {0, 0, 800, 1600}, 700, 700, {100, 581, 800, 1281}},
        // Clamped into the work area, whose origin is not the screen's.
        PlacementCase{
            "KeptInTheWorkArea", true, {300, 600, 927, 1115}, {0, 40, 1920, 1160}, 816, 720, {943, 440, 1759, 1160}},
        // Too little room on every side: the least height below, pushed up
        // over the dialog's bottom only as far as the screen makes it.
        PlacementCase{"LeastSizeWithoutRoom", true, {0, 0, 627, 515}, {0, 0, 700, 600}, 816, 720, {0, 400, 700, 600}},
        PlacementCase{"CentredWithoutADialog", false, {}, {0, 0, 1920, 1200}, 816, 720, {552, 240, 1368, 960}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
