// The quick check against the design's: both run on copies of one workbook in
// our spreadsheet application, and every Wait and Stock cell ends with the same
// value, colour and font, with the same counts, on sheets made to catch where
// a sorted search could part from a search in row order.
#include "sheet/QuickCheck.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/spreadsheet/Install.h"
#include "sheet/CrossCheck.h"
#include "sheet/ExcelLink.h"
#include "sheet/ExcelOperations.h"
#include "sheet/ExcelTally.h"
#include "state/AppState.h"
#include "tests/support/LateBoundCall.h"
#include "tests/support/ProcessState.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Variants.h"
#include "traindata/TrainTable.h"

namespace kxtest {
namespace {

// What a cell of the sheet holds before the check: a text (written as the
// export writes it: empty empties the cell), a number or a truth value.
struct Value {
  enum Kind { kText, kNumber, kTruth } kind = kText;
  std::string text;
  double number = 0;
};
Value T(std::string text) { return {Value::kText, std::move(text), 0}; }
Value N(double number) { return {Value::kNumber, "", number}; }
Value B(bool truth) { return {Value::kTruth, "", truth ? 1.0 : 0.0}; }

struct Row {
  Value name, wait, stock;
};

struct Sheet {
  std::vector<Row> rows;
  // Column settings of the name, Wait and Stock columns.
  const char* nameColumn = "01";
  const char* waitColumn = "03";
  const char* stockColumn = "08";
  // The design's own marks, "g" or "r" per Wait cell then per Stock cell, where known.
  std::string waitMarks, stockMarks;
};

struct SheetCase {
  std::string label;
  std::function<Sheet()> make;
};
void PrintTo(const SheetCase& c, std::ostream* os) { *os << c.label; }

std::string Repeated(std::size_t bytes, char fill) { return std::string(bytes, fill); }
// A text of two-byte characters (UTF-8 é) that a 255-byte buffer cuts inside a character.
std::string Accented(std::size_t characters) {
  std::string text;
  for (std::size_t i = 0; i < characters; ++i) text += "\xC3\xA9";
  return text;
}

// Names from a small alphabet, so that names begin each other, differ in
// letter case and repeat; empty names at random rows; numbers and truth
// values among them; references that begin a name, that a name begins, that
// lie past the first empty name, empty or over the buffer limit.
Sheet RandomSheet(unsigned seed, int trains) {
  std::mt19937 random(seed);
  auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  auto word = [&] {
    static const char letters[] = {'I', 'C', 'i', '1', '2', ' '};
    std::string text;
    for (int i = below(5); i > 0; --i) text += letters[below(6)];
    return text;
  };
  auto name = [&]() -> Value {
    switch (below(20)) {
      case 0:
        return T("");
      case 1:
        return N(below(3) == 0 ? 1.5 : below(30));
      case 2:
        return B(below(2) == 0);
      case 3:
        return T(Repeated(250 + static_cast<std::size_t>(below(10)), 'L'));
      case 4:
        return T(Accented(126 + static_cast<std::size_t>(below(4))));
      default:
        return T("IC" + word());
    }
  };
  Sheet sheet;
  for (int i = 0; i < trains; ++i) sheet.rows.push_back({name(), {}, {}});
  auto reference = [&]() -> Value {
    const Value& other = sheet.rows[static_cast<std::size_t>(below(trains))].name;
    const std::string shown = other.kind == Value::kText ? other.text
                              : other.kind == Value::kNumber
                                  ? (other.number == 1.5 ? "1.5" : std::to_string(int(other.number)))
                                  : (other.number != 0 ? "True" : "False");
    switch (below(9)) {
      case 0:
        return T("");
      case 1:
        return T(shown + word());  // a name begins it only when the word is empty
      case 2:
        return T(shown);
      case 3:
        return T(Repeated(300, 'L'));
      case 4:
        return T(Accented(140));
      case 5:
        return N(below(30));
      default:
        return T(shown.substr(0, static_cast<std::size_t>(below(static_cast<int>(shown.size()) + 1))));
    }
  };
  for (Row& row : sheet.rows) {
    row.wait = reference();
    row.stock = reference();
  }
  return sheet;
}

Sheet Rows(std::vector<Row> rows, std::string waitMarks, std::string stockMarks) {
  Sheet sheet;
  sheet.rows = std::move(rows);
  sheet.waitMarks = std::move(waitMarks);
  sheet.stockMarks = std::move(stockMarks);
  return sheet;
}

std::vector<SheetCase> Cases() {
  std::vector<SheetCase> cases = {
      {"NoTrains", [] { return Rows({}, "", ""); }},
      {"OneTrain",
       [] {
         return Rows({{T("IC1"), T("IC"), T("IC1")}}, "g", "g");
       }},
      {"OneTrainEmpty",
       [] {
         return Rows({{T("IC1"), T(""), T("")}}, "g", "r");
       }},
      {"PrefixesAndCase",
       [] {
         return Rows({{T("IC12"), T("IC1"), T("ic1")},
                      {T("IC1"), T("IC12"), T("IC1")},
                      {T("RX7"), T("IC123"), T("RX")},
                      {T("S1"), T("RX7"), T("X")}},
                     "ggrg", "rggr");
       }},
      {"OwnNameCounts",
       [] {
         return Rows({{T("IC1"), T("IC1"), T("I")}, {T("RX5"), T("RX"), T("RX5")}}, "gg", "gg");
       }},
      {"EmptyWaitGreenEmptyStockRed",
       [] {
         return Rows({{T("IC1"), T(""), T("")}, {T("IC2"), T(""), T("")}}, "gg", "rr");
       }},
      {"SearchEndsAtFirstEmptyName",
       [] {
         return Rows({{T("IC1"), T("RX"), T("IC1")}, {T(""), T("IC1"), T("S")}, {T("RX5"), T(""), T("RX")}}, "rgg",
                     "grr");
       }},
      {"RowTwoEmptyEverythingRed",
       [] {
         return Rows({{T(""), T(""), T("IC1")}, {T("IC1"), T("IC1"), T("IC1")}}, "rr", "rr");
       }},
      {"LongTextsComparedWhole",
       [] {
         const std::string base = Repeated(120, 'L');
         return Rows({{T(base + "1"), T(base + "2"), T(base)},
                      {T(base.substr(0, 95)), T(base + "1"), T(Repeated(200, 'L') + "X")}},
                     "rg", "gr");
       }},
      {"TextsAtAndOverTheBufferLimit",
       [] {
         return Rows({{T(Repeated(255, 'L')), T(Repeated(255, 'L')), T(Repeated(300, 'L'))},
                      {T(Repeated(256, 'M')), T(Repeated(255, 'M')), T(Repeated(256, 'M'))},
                      {T(Accented(130)), T(Accented(127)), T(Accented(128))}},
                     "ggg", "ggg");
       }},
      {"NumbersAndTruthValuesAsNames",
       [] {
         return Rows({{N(12), T("1"), T("12")}, {N(1.5), T("1.5"), N(12)}, {B(true), T("Tr"), T("true")}}, "ggg",
                     "ggr");
       }},
      {"Duplicates",
       [] {
         return Rows({{T("IC1"), T("IC1"), T("IC2")}, {T("IC1"), T("IC"), T("IC1")}, {T("IC1"), T("IC11"), T("")}},
                     "ggr", "rgr");
       }},
      {"NoneFound",
       [] {
         return Rows({{T("A"), T("B"), T("C")}, {T("D"), T("E"), T("F")}, {T("G"), T("H"), T("I")}}, "rrr", "rrr");
       }},
      {"EveryOneFound",
       [] {
         return Rows({{T("A1"), T("B"), T("C")}, {T("B2"), T("A"), T("A1")}, {T("C3"), T("C3"), T("B2")}}, "ggg",
                     "ggg");
       }},
      {"WaitInTheNameColumn",
       [] {
         // The export writes the Wait text over the name: each row's name is its Wait.
         Sheet sheet = Rows({{T("IC1"), T("IC1"), T("IC")}, {T("RX"), T("RX"), T("Q")}}, "gg", "gr");
         sheet.waitColumn = "01";
         return sheet;
       }},
  };
  for (unsigned seed = 1; seed <= 24; ++seed)
    cases.push_back({"Random" + std::to_string(seed), [seed] { return RandomSheet(seed, 1 + int(seed * 7 % 41)); }});
  cases.push_back({"RandomLarge", [] { return RandomSheet(99, 400); }});
  return cases;
}

// One cell's value and font, as text.
std::string CellShown(const std::string& address) {
  ReadCell(address.c_str());
  std::string shown = std::string(CellText) + " |";
  const std::basic_string<OLECHAR> wide(address.begin(), address.end());
  CellRange cell(ExcelLink.ExcelBook, wide.c_str());
  IDispatch* font = Get(cell.range, OLESTR("Font"));
  for (const OLECHAR* member : {OLESTR("Name"), OLESTR("Size"), OLESTR("Color"), OLESTR("Bold"), OLESTR("Italic")}) {
    VARIANT value, text;
    VariantInit(&value);
    VariantInit(&text);
    EXPECT_EQ(InvokeByName(DISPATCH_PROPERTYGET, &value, font, member), S_OK);
    EXPECT_EQ(VariantChangeType(&text, &value, VARIANT_ALPHABOOL, VT_BSTR), S_OK);
    shown += " " + std::string(text.bstrVal, text.bstrVal + SysStringLen(text.bstrVal));
    VariantClear(&value);
    VariantClear(&text);
  }
  if (font) font->Release();
  return shown;
}

class QuickCheckTest : public ProcessStateTest, public ::testing::WithParamInterface<SheetCase> {
 protected:
  void SetUp() override {
    ProcessStateTest::SetUp();
    InstallSpreadsheetApplication();
    sheet_ = GetParam().make();
    std::strcpy(AppState.ColumnSettings.ColTrainName, sheet_.nameColumn);
    std::strcpy(AppState.ColumnSettings.ColWait, sheet_.waitColumn);
    std::strcpy(AppState.ColumnSettings.ColStock, sheet_.stockColumn);
    TrainCount = static_cast<int>(sheet_.rows.size());
  }

  std::string File(const char* name) const { return (folder_.Path() / name).string(); }
  static std::string Address(const char* setting, int row) {
    return std::string(1, static_cast<char>('A' + std::atoi(setting) - 1)) + std::to_string(row);
  }

  // The sheet written into a copy of the template, in the export's order.
  void WriteBase() {
    const char* source = std::getenv("KESTRIX_SOURCE_DIR");
    ASSERT_NE(source, nullptr) << "KESTRIX_SOURCE_DIR is not set";
    std::filesystem::copy_file(std::filesystem::path(source) / "res" / "Empty.xlsx", File("base.xlsx"));
    ASSERT_GE(OpenWorkbook(File("base.xlsx").c_str()), 0);
    for (std::size_t i = 0; i < sheet_.rows.size(); ++i) {
      const int row = static_cast<int>(i) + 2;
      Put(Address(sheet_.nameColumn, row), sheet_.rows[i].name);
      Put(Address(sheet_.waitColumn, row), sheet_.rows[i].wait);
      Put(Address(sheet_.stockColumn, row), sheet_.rows[i].stock);
    }
    ASSERT_GE(QuitExcel(), 0);
    CoUninitialize();
  }
  static void Put(const std::string& address, const Value& value) {
    if (value.kind == Value::kText) {
      ASSERT_GE(WriteCell(address.c_str(), value.text.c_str()), 0);
      return;
    }
    const std::basic_string<OLECHAR> wide(address.begin(), address.end());
    CellRange cell(ExcelLink.ExcelBook, wide.c_str());
    VARIANT put = value.kind == Value::kNumber ? Double(value.number) : Bool(value.number != 0);
    ASSERT_EQ(InvokeByName(DISPATCH_PROPERTYPUT, nullptr, cell.range, OLESTR("Value"), 1, &put), S_OK);
  }

  struct Outcome {
    long long calls = 0;
    CrossCheckCountsRecord counts;
    std::vector<std::string> waitCells, stockCells;
    std::string waitMarks, stockMarks;
  };

  // A copy of the base checked by check, saved, then read back cell by cell.
  Outcome Checked(const char* name, void (*check)()) {
    Outcome outcome;
    std::filesystem::copy_file(File("base.xlsx"), File(name));
    EXPECT_GE(OpenWorkbook(File(name).c_str()), 0);
    const long long before = ExcelTally.InvokeCalls;
    check();
    outcome.calls = ExcelTally.InvokeCalls - before;
    outcome.counts = CrossCheckCounts;
    EXPECT_GE(QuitExcel(), 0);
    CoUninitialize();

    EXPECT_GE(OpenWorkbook(File(name).c_str()), 0);
    for (int row = 2; row <= TrainCount + 1; ++row) {
      outcome.waitCells.push_back(CellShown(Address(sheet_.waitColumn, row)));
      outcome.stockCells.push_back(CellShown(Address(sheet_.stockColumn, row)));
    }
    QuitExcel();
    CoUninitialize();
    for (const auto& [cells, marks] :
         {std::pair{&outcome.waitCells, &outcome.waitMarks}, std::pair{&outcome.stockCells, &outcome.stockMarks}})
      for (const std::string& cell : *cells)
        *marks += cell.find(" 65280 True ") != std::string::npos ? "g"
                  : cell.find(" 255 True ") != std::string::npos ? "r"
                                                                 : "?";
    return outcome;
  }

  TempFolder folder_{"kx-quick"};
  Sheet sheet_;
};

void ExpectSameCounts(const ReferenceCounts& design, const ReferenceCounts& quick) {
  EXPECT_EQ(design.Found, quick.Found);
  EXPECT_EQ(design.NotFound, quick.NotFound);
  EXPECT_EQ(design.Empty, quick.Empty);
  EXPECT_EQ(design.RedRows, quick.RedRows);
}

TEST_P(QuickCheckTest, LeavesEveryCellAsTheDesignsCheckDoes) {
  WriteBase();
  const Outcome design = Checked("design.xlsx", CheckWaitAndStock);
  const Outcome quick = Checked("quick.xlsx", QuickCheckWaitAndStock);

  EXPECT_EQ(design.waitCells, quick.waitCells);
  EXPECT_EQ(design.stockCells, quick.stockCells);
  ExpectSameCounts(design.counts.Wait, quick.counts.Wait);
  ExpectSameCounts(design.counts.Stock, quick.counts.Stock);
  // Every cell was checked: red or green, bold.
  EXPECT_EQ(design.waitMarks.find('?'), std::string::npos) << design.waitMarks;
  EXPECT_EQ(design.stockMarks.find('?'), std::string::npos) << design.stockMarks;
  if (!GetParam().label.starts_with("Random")) {
    EXPECT_EQ(design.waitMarks, sheet_.waitMarks);
    EXPECT_EQ(design.stockMarks, sheet_.stockMarks);
  }
  // Three column reads of four calls, then per train two formats of nine
  // calls and a selection of three calls every QuickCheckSelectEvery rows.
  if (TrainCount == 0)
    EXPECT_EQ(quick.calls, 0);
  else
    EXPECT_LE(quick.calls, 12 + 18LL * TrainCount + 2 * 3 * (TrainCount / QuickCheckSelectEvery + 2));
}

INSTANTIATE_TEST_SUITE_P(Sheets, QuickCheckTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<SheetCase>& info) { return info.param.label; });

}  // namespace
}  // namespace kxtest
