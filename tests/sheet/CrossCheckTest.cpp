/*
 * Runs the wait and stock cross-check against a fake spreadsheet and checks the colours it leaves
 * behind. Each test fills a grid of cell texts, calls the check, then reads back either the last
 * colour set per cell or the recorded sequence of calls. The handlers installed during set-up link
 * the two: reads are answered from the grid, and colour writes land in a map keyed by cell
 * reference. Together the tests pin down a prefix search through the names in column A, from row 2
 * to the first match or empty name.
 */
#include "sheet/CrossCheck.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "state/AppState.h"
#include "state/ColumnTable.h"
#include "tests/sheet/ExcelLinkFixture.h"
#include "traindata/TrainTable.h"

namespace kxtest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The recording server as a small sheet: each Range is an object named after
// its reference, whose Value reads the grid and whose font colours are kept.
class CrossCheckTest : public ExcelLinkTest {
 protected:
  void SetUp() override {
    ExcelLinkTest::SetUp();
    // The tests use the fixed letters A, C and H, so every column setting has to start from its
    // default.
    for (int column = 0; column < ColumnCount; ++column)
      std::strcpy(ColumnSetting(column), ColumnTable[column].defaultSetting);

    server.OnInvoke("Sheet", "Range", [this](const RecordedCall& call, VARIANT* result) {
      result->vt = VT_DISPATCH;
      result->pdispVal = server.NewObject(call.arguments.at(0).value);
      return S_OK;
    });
    // A cell missing from the grid leaves the result untouched, while one stored as "" returns a
    // real zero-length string.
    server.OnInvoke("*", "Value", [this](const RecordedCall& call, VARIANT* result) {
      auto cell = grid.find(call.object);
      if (result != nullptr && cell != grid.end()) {
        std::basic_string<OLECHAR> text(cell->second.begin(), cell->second.end());
        result->vt = VT_BSTR;
        result->bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
      }
      return S_OK;
    });
    // The font object carries its cell in its name, for example "Font C2", so a later colour write
    // can be traced to that cell.
    server.OnInvoke("*", "Font", [this](const RecordedCall& call, VARIANT* result) {
      result->vt = VT_DISPATCH;
      result->pdispVal = server.NewObject("Font " + call.object);
      return S_OK;
    });
    // Dropping the five characters of "Font " turns "Font C2" into the key "C2". A later write
    // replaces an earlier one, so red followed by green is kept as green.
    server.OnInvoke("*", "Color", [this](const RecordedCall& call, VARIANT*) {
      colours[call.object.substr(5)] = std::stol(call.namedArguments.at(0).value);
      return S_OK;
    });
    Open();
  }

  // Trains as (name, wait, stock) in rows 2 on.
  void Trains(const std::vector<std::vector<std::string>>& trains) {
    // The count must agree with the rows filled here, because Marks also uses it to decide how far
    // to read. Each inner vector needs all three entries.
    TrainCount = static_cast<int>(trains.size());
    for (std::size_t i = 0; i < trains.size(); ++i) {
      const std::string row = std::to_string(i + 2);
      grid["A" + row] = trains[i][0];
      grid["C" + row] = trains[i][1];
      grid["H" + row] = trains[i][2];
    }
  }

  // The colour each Wait (C) and Stock (H) cell ended with, "red"/"green", in row order.
  std::vector<std::string> Marks(const char* column) {
    std::vector<std::string> marks;
    for (int row = 2; row <= TrainCount + 1; ++row) {
      auto colour = colours.find(column + std::to_string(row));
      // A cell that was never coloured shows as "none", and an unexpected colour as its number, so
      // a failed match tells them apart.
      marks.push_back(colour == colours.end()             ? "none"
                      : colour->second == CrossCheckRed   ? "red"
                      : colour->second == CrossCheckGreen ? "green"
                                                          : std::to_string(colour->second));
    }
    return marks;
  }

  std::map<std::string, std::string> grid;
  std::map<std::string, long> colours;
};

TEST_F(CrossCheckTest, WithNoTrainsNothingIsTouched) {
  Trains({});
  CheckWaitAndStock();
  EXPECT_THAT(server.Calls(), IsEmpty());
}

// The order matters here: red is set before the cell is read, so a search without a match can
// simply stop and leave it red.
TEST_F(CrossCheckTest, ARowTurnsRedBeforeItIsReadAndGreenWhenANameBeginsWithIt) {
  Trains({{"IC12", "IC1", ""}});
  CheckReferenceColumn(AppState.ColumnSettings.ColWait, false);
  std::vector<std::string> steps;
  for (const RecordedCall& call : server.Calls()) {
    if (call.kind != CallKind::Invoke) continue;
    if (call.member == "Range") steps.push_back("Range " + call.arguments[0].value);
    if (call.member == "Color") steps.push_back("Color " + call.namedArguments[0].value);
    if (call.member == "Bold") steps.push_back("Bold " + call.namedArguments[0].value);
    if (call.member == "Value") steps.push_back("Value");
    if (call.member == "Cells") steps.push_back("Cells " + call.arguments[0].value + "," + call.arguments[1].value);
  }
  EXPECT_THAT(steps, ElementsAre("Range C2", "Color 255", "Bold 1", "Range C2", "Value", "Cells 2,3", "Range A2",
                                 "Value", "Range C2", "Color 65280", "Bold 1"));
}

// The cell text must be the prefix of the name, not the reverse: "IC1" matches "IC12", but "IC123"
// does not.
TEST_F(CrossCheckTest, PrefixesMatchByteForByte) {
  Trains({{"IC12", "IC1", "ic1"}, {"IC1", "IC12", "IC1"}, {"RX7", "IC123", "RX"}, {"S1", "RX7", "X"}});
  CheckWaitAndStock();
  // IC123 is longer than every name; Stock "ic1" differs in case.
  EXPECT_THAT(Marks("C"), ElementsAre("green", "green", "red", "green"));
  EXPECT_THAT(Marks("H"), ElementsAre("red", "green", "green", "red"));
}

// Any name begins with an empty text, so an empty Wait cell matches at row 2 straight away.
TEST_F(CrossCheckTest, EmptyWaitIsMatchedByRowTwoAndEmptyStockStaysRedUnsearched) {
  Trains({{"IC1", "", ""}, {"IC2", "", ""}});
  CheckWaitAndStock();
  EXPECT_THAT(Marks("C"), ElementsAre("green", "green"));
  EXPECT_THAT(Marks("H"), ElementsAre("red", "red"));
  int nameReads = 0;
  for (const RecordedCall& call : server.Calls())
    if (call.kind == CallKind::Invoke && call.member == "Range" && call.arguments[0].value[0] == 'A') ++nameReads;
  EXPECT_EQ(nameReads, 2);  // one per Wait cell, none for the Stock cells
}

TEST_F(CrossCheckTest, TheSearchEndsAtTheFirstEmptyName) {
  // "RX" would match "RX5" in row 4, but the empty name in row 3 stops the search first.
  Trains({{"IC1", "RX", "IC1"}, {"", "IC1", "S"}, {"RX5", "", "RX"}});
  CheckWaitAndStock();
  EXPECT_THAT(Marks("C"), ElementsAre("red", "green", "green"));
  EXPECT_THAT(Marks("H"), ElementsAre("green", "red", "red"));
}

// An empty name ends the search before any comparison, so even an empty Wait cell finds no match.
TEST_F(CrossCheckTest, WithRowTwosNameEmptyEverythingEndsRed) {
  Trains({{"", "", "IC1"}, {"IC1", "IC1", "IC1"}});
  CheckWaitAndStock();
  EXPECT_THAT(Marks("C"), ElementsAre("red", "red"));
  EXPECT_THAT(Marks("H"), ElementsAre("red", "red"));
}

TEST_F(CrossCheckTest, LongReferencesAreComparedWhole) {
  const std::string base(120, 'L');
  // Wait "...2" and name "...1" share 120 characters, so a comparison cut short would wrongly give
  // green.
  Trains({{base + "1", base + "2", base}, {base.substr(0, 95), base + "1", std::string(200, 'L') + "X"}});
  CheckWaitAndStock();
  // Beyond 89 characters: the differing last character decides.
  EXPECT_THAT(Marks("C"), ElementsAre("red", "green"));
  EXPECT_THAT(Marks("H"), ElementsAre("green", "red"));
}

}  // namespace
}  // namespace kxtest
