// Attributes given one column: the warning names them and the one the column
// shows, the last in the column table's order.
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "state/ColumnTable.h"
#include "state/SharedColumns.h"

namespace {

// Each attribute in a column of its own, in the column table's order: 01 to 09.
std::array<std::string, ColumnCount> OwnColumns() {
  std::array<std::string, ColumnCount> settings;
  for (int column = 0; column < ColumnCount; ++column) settings[column] = "0" + std::to_string(column + 1);
  return settings;
}

// The index in the column table of the attribute that --column names so.
int Column(const char* attribute) {
  for (int column = 0; column < ColumnCount; ++column)
    if (std::string(ColumnTable[column].attribute) == attribute) return column;
  ADD_FAILURE() << "no attribute " << attribute;
  return 0;
}

TEST(SharedColumnsTest, NoWarningWhereEachHasItsOwnColumn) { EXPECT_TRUE(SharedColumnWarnings(OwnColumns()).empty()); }

TEST(SharedColumnsTest, NamesTheAttributesAndTheOneTheColumnShows) {
  std::array<std::string, ColumnCount> settings = OwnColumns();
  settings[Column("Notes")] = settings[Column("TrainName")];
  EXPECT_EQ(SharedColumnWarnings(settings),
            std::vector<std::string>{"TrainName and Notes are both in column 01; Notes is written last, so the column "
                                     "shows Notes"});
}

// Three in one column, and another pair apart: one line each, in the order of
// their first attribute.
TEST(SharedColumnsTest, OneLineForEachSharedColumn) {
  std::array<std::string, ColumnCount> settings = OwnColumns();
  settings[Column("Stock")] = "11";
  settings[Column("Notes")] = "11";
  settings[Column("Wait")] = "11";
  settings[Column("Exit")] = settings[Column("Enter")];
  const std::vector<std::string> warnings = SharedColumnWarnings(settings);
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[0],
            "Wait, Stock and Notes are all in column 11; Notes is written last, so the column shows Notes");
  EXPECT_EQ(warnings[1], "Enter and Exit are both in column 04; Exit is written last, so the column shows Exit");
}

}  // namespace
