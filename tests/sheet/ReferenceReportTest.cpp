// The report of the latest conversion, from the train table and the rows the
// check left red: the nearest names, and the lines as a terminal shows them.
#include "sheet/ReferenceReport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "sheet/ConversionReport.h"
#include "sheet/CrossCheck.h"
#include "state/ColumnTable.h"
#include "tests/support/ProcessState.h"
#include "traindata/TrainTable.h"

namespace {

struct Train {
  std::string name, wait, stock;
};

class ReferenceReportTest : public kxtest::ProcessStateTest {
 protected:
  void SetUp() override {
    ProcessStateTest::SetUp();
    for (int column = 0; column < ColumnCount; ++column)
      std::strcpy(ColumnSetting(column), ColumnTable[column].defaultSetting);
    ConversionReport.Written = 1;
  }
  // The trains in rows 2 on, as the export wrote them, with the rows the check left red.
  void Convert(const std::vector<Train>& trains, std::vector<int> redWait, std::vector<int> redStock) {
    TrainCount = static_cast<int>(trains.size());
    for (std::size_t i = 0; i < trains.size(); ++i) {
      std::strcpy(TrainTable[i].name, trains[i].name.c_str());
      std::strcpy(TrainTable[i].wait, trains[i].wait.c_str());
      std::strcpy(TrainTable[i].stock, trains[i].stock.c_str());
    }
    CrossCheckCounts.Wait.RedRows = std::move(redWait);
    CrossCheckCounts.Stock.RedRows = std::move(redStock);
  }
};

// The shared beginning is counted in whole UTF-8 characters: "Z\xC3\xA8" and
// "Z\xC3\xA9" share two bytes but one character.
TEST_F(ReferenceReportTest, TheNearestNameCountsWholeCharacters) {
  const struct {
    const char* reference;
    const char* name;
    const char* line;
  } cases[] = {
      {"Z\xC3\xA8",
       "Z\xC3\xA9"
       "1",
       "nearest \"Z\xC3\xA9"
       "1\" (first character the same)"},
      {"Z\xC3\xA9"
       "b",
       "Z\xC3\xA9"
       "a",
       "nearest \"Z\xC3\xA9"
       "a\" (first 2 characters the same)"},
      {"\xE6\x97\xA5\xE6\x9C\xAC", "\xE6\x97\xA5\xE6\x9C\xAD",
       "nearest \"\xE6\x97\xA5\xE6\x9C\xAD\" (first character the same)"},
      {"\xF0\x9F\x9A\x84", "\xF0\x9F\x9A\x85", "no train name is near it"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reference);
    Convert({{c.name, "", c.reference}}, {}, {2});
    EXPECT_EQ(ReportText(ReferenceReport()),
              std::string("row 2 ") + c.name + ": Stock \"" + c.reference + "\" matches no train; " + c.line + "\n");
  }
}

// A Wait text with a line end of its own, a window title, a bell, a carriage
// return and a cursor move: one line a red cell, every control visible.
TEST_F(ReferenceReportTest, ControlCharactersAreWrittenVisibly) {
  Convert({{"IC9\x1B[1A", "RE\n\nrow 9 IC9: Stock is fine", "S\"3\x1B]0;x\x07\r"}, {"S\"3\tb\\", "", ""}}, {2}, {2});
  EXPECT_EQ(ReportText(ReferenceReport()),
            "row 2 IC9\\u001B[1A: Wait \"RE\\n\\nrow 9 IC9: Stock is fine\" matches no train; no train name is near "
            "it\n"
            "row 2 IC9\\u001B[1A: Stock \"S\\\"3\\u001B]0;x\\u0007\\r\" matches no train; nearest \"S\\\"3\\tb\\\\\" "
            "(first 3 characters the same)\n");
  EXPECT_EQ(ReportTsv(ReferenceReport()),
            "row\ttrain\tcolumn\tproblem\ttext\tnearest\thow\n"
            "2\tIC9\\u001B[1A\tWait\tnot found\tRE\\n\\nrow 9 IC9: Stock is fine\t\t\n"
            "2\tIC9\\u001B[1A\tStock\tnot found\tS\"3\\u001B]0;x\\u0007\\r\tS\"3\\tb\\\\\tfirst 3 characters the "
            "same\n");
}

}  // namespace
