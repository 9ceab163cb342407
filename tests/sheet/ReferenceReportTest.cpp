// The report of the latest conversion, from the train table and the rows the
// check left red: the nearest names, and the lines as a terminal shows them.
#include "sheet/ReferenceReport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "sheet/ConversionReport.h"
#include "sheet/CrossCheck.h"
#include "state/AppState.h"
#include "state/ColumnTable.h"
#include "tests/support/ProcessState.h"
#include "traindata/TrainTable.h"

namespace {

struct Train {
  std::string name, wait, stock, notes;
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
      std::strcpy(TrainTable[i].notes, trains[i].notes.c_str());
    }
    CrossCheckCounts.Wait.RedRows = std::move(redWait);
    CrossCheckCounts.Stock.RedRows = std::move(redStock);
  }
};

// The name nearest to a red reference: one that begins with it but for
// ASCII letter case, else one below an empty name that begins with it, else
// the one sharing the longest beginning; the first such in row order. The
// reference is the Stock of the first train, IC1.
TEST_F(ReferenceReportTest, TheNearestNameIsTheFirstOfTheBestKind) {
  const struct {
    const char* what;
    std::vector<std::string> names;
    const char* reference;
    const char* nearest;
    const char* how;
  } cases[] = {
      {"letter case", {"IC1", "RE4 Saltmere"}, "re4", "RE4 Saltmere", "letter case differs"},
      {"letter case before a longer beginning", {"IC1", "re3 long", "RE4"}, "re4", "RE4", "letter case differs"},
      {"the first of two in letter case", {"IC1", "RE4 b", "Re4 a"}, "re4", "RE4 b", "letter case differs"},
      {"a shorter name is no letter case match", {"IC1", "RE"}, "re4", "", ""},
      {"letter case beyond ASCII counts", {"IC1", "\xC3\x89tang"}, "\xC3\xA9tang", "", ""},
      {"below an empty name", {"IC1", "", "S31"}, "S3", "S31", "below an empty name, where the search ends"},
      {"letter case before below an empty name", {"IC1", "s3x", "", "S31"}, "S3", "s3x", "letter case differs"},
      {"the longest beginning", {"IC1", "S4", "S32x"}, "S33", "S32x", "first 2 characters the same"},
      {"the first of two beginnings as long", {"IC1", "S31", "S32"}, "S33", "S31", "first 2 characters the same"},
      {"one character", {"IC1", "S4"}, "S33", "S4", "first character the same"},
      {"a whole name as the beginning", {"IC1", "IC12"}, "IC123", "IC12", "first 4 characters the same"},
      {"nothing in common", {"IC1", "RE4"}, "X", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Train> trains;
    for (const std::string& name : c.names) trains.push_back({name, "", "", ""});
    trains[0].stock = c.reference;
    Convert(trains, {}, {2});
    const std::vector<ReportEntry> entries = ReferenceReport();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].row, 2);
    EXPECT_EQ(entries[0].train, "IC1");
    EXPECT_EQ(entries[0].column, "Stock");
    EXPECT_EQ(entries[0].problem, ReportEntry::Problem::NotFound);
    EXPECT_EQ(entries[0].text, c.reference);
    EXPECT_EQ(entries[0].nearest, c.nearest);
    EXPECT_EQ(entries[0].how, c.how);
  }
}

// The texts are those the sheet shows: with the notes in the names' column
// and the stock in the Wait column (the later attribute wins a column), the
// names are the notes and the Wait reference is the stock.
TEST_F(ReferenceReportTest, TheTextsAreTheOnesTheColumnsShow) {
  std::strcpy(AppState.ColumnSettings.ColNotes, AppState.ColumnSettings.ColTrainName);
  std::strcpy(AppState.ColumnSettings.ColStock, AppState.ColumnSettings.ColWait);
  Convert({{"IC1", "hidden wait", "re4", "RE4 shown"}, {"re4 hidden", "", "", "S"}}, {2}, {});
  EXPECT_EQ(ReportText(ReferenceReport()),
            "row 2 IC1: Wait \"re4\" matches no train; nearest \"RE4 shown\" (letter case differs)\n");
}

// Red cells and shortened texts in row order, a row's Wait before its Stock
// before its shortened texts; an empty red cell is "empty"; nothing at all
// when the latest conversion wrote no workbook.
TEST_F(ReferenceReportTest, EntriesComeInRowOrderEachAsItsKindReads) {
  Convert({{"IC1", "", "", "note"}, {"RE2", "X", "", ""}}, {3}, {2});
  ConversionReport.Shortened = {{0, ColumnCount - 1, 300}};
  const std::vector<ReportEntry> entries = ReferenceReport();
  EXPECT_EQ(ReportText(entries),
            "row 2 IC1: Stock is empty\n"
            "row 2 IC1: Notes shortened from 300 to 4 bytes\n"
            "row 3 RE2: Wait \"X\" matches no train; no train name is near it\n");
  EXPECT_EQ(ReportTsv(entries),
            "row\ttrain\tcolumn\tproblem\ttext\tnearest\thow\n"
            "2\tIC1\tStock\tempty\t\t\t\n"
            "2\tIC1\tNotes\tshortened\tnote\t\tfrom 300 bytes\n"
            "3\tRE2\tWait\tnot found\tX\t\t\n");

  ConversionReport.Written = 0;
  EXPECT_TRUE(ReferenceReport().empty());
  EXPECT_EQ(ReportTsv({}), "row\ttrain\tcolumn\tproblem\ttext\tnearest\thow\n");
}

// Every field of both forms is one field on one line: a tab, line end or
// carriage return is \t, \n or \r, a backslash \\, another control or a mark
// that turns the line \uHHHH; a quotation mark is \" inside the quoted texts
// of the text form and stands as it is elsewhere. The train "w" + TEXT + "z"
// is the nearest name of the Wait reference "W" + TEXT.
TEST_F(ReferenceReportTest, EachFieldIsWrittenAsOneVisibleField) {
  const struct {
    const char* text;
    const char* plain;   // the train's name in the text form, and every TSV field
    const char* quoted;  // a quoted text of the text form
  } cases[] = {
      {"a\tb", "a\\tb", "a\\tb"},
      {"a\nb", "a\\nb", "a\\nb"},
      {"a\r\n", "a\\r\\n", "a\\r\\n"},
      {"a\\nb", "a\\\\nb", "a\\\\nb"},
      {"say \"hi\"", "say \"hi\"", "say \\\"hi\\\""},
      {"\x1B[2J\x07", "\\u001B[2J\\u0007", "\\u001B[2J\\u0007"},
      {"\xC2\x85", "\\u0085", "\\u0085"},
      {"\xE2\x80\xAE"
       "x\xE2\x80\xA8",
       "\\u202Ex\\u2028", "\\u202Ex\\u2028"},
      {"\xC3\xA9t\xC3\xA9 \xE2\x82\xAC", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.plain);
    Convert({{std::string("w") + c.text + "z", std::string("W") + c.text, "", ""}}, {2}, {});
    const std::vector<ReportEntry> entries = ReferenceReport();
    EXPECT_EQ(ReportText(entries), std::string("row 2 w") + c.plain + "z: Wait \"W" + c.quoted +
                                       "\" matches no train; nearest \"w" + c.quoted + "z\" (letter case differs)\n");
    EXPECT_EQ(ReportTsv(entries), std::string("row\ttrain\tcolumn\tproblem\ttext\tnearest\thow\n2\tw") + c.plain +
                                      "z\tWait\tnot found\tW" + c.plain + "\tw" + c.plain + "z\tletter case differs\n");
  }
}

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
    Convert({{c.name, "", c.reference, ""}}, {}, {2});
    EXPECT_EQ(ReportText(ReferenceReport()),
              std::string("row 2 ") + c.name + ": Stock \"" + c.reference + "\" matches no train; " + c.line + "\n");
  }
}

// A Wait text with a line end of its own, a window title, a bell, a carriage
// return and a cursor move: one line a red cell, every control visible.
TEST_F(ReferenceReportTest, ControlCharactersAreWrittenVisibly) {
  Convert({{"IC9\x1B[1A", "RE\n\nrow 9 IC9: Stock is fine", "S\"3\x1B]0;x\x07\r", ""}, {"S\"3\tb\\", "", "", ""}}, {2},
          {2});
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
