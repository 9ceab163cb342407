// Texts put into cells come back exactly as given, from our reader and from openpyxl.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/spreadsheet/Package.h"
#include "platform/win32/CodePage.h"
#include "tests/spreadsheet/support/AutomationClient.h"

namespace kxtest {
namespace {

using ::testing::Contains;

// The texts, as the program makes them: 8-bit ANSI text converted from CP_ACP.
std::vector<std::string> AnsiTexts() {
  std::string controls, allBytes;
  for (int c = 1; c < 32; ++c) controls += static_cast<char>(c);
  for (int c = 1; c < 256; ++c) allBytes += static_cast<char>(c);
  return {"=1+1",        "0815",          "1e5",     "TRUE",    "2024-01-31", "'quoted", " leading and trailing ",
          "two  spaces", "line\r\nbreak", "tab\tin", "_x0041_", controls,     allBytes,  "K\xf6ln \x80",
          "#N/A"};
}

std::basic_string<OLECHAR> FromAnsi(const std::string& ansi) {
  int size = MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
  std::basic_string<OLECHAR> wide(static_cast<std::size_t>(size), '\0');
  MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), wide.data(), size);
  return wide;
}

std::string Utf16LeHex(std::basic_string_view<OLECHAR> text) {
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  for (OLECHAR unit : text)
    for (unsigned byte : {unsigned(unit & 0xFF), unsigned(unit >> 8)}) {
      hex += digits[byte >> 4];
      hex += digits[byte & 0xF];
    }
  return hex;
}

class LiteralTextTest : public SpreadsheetTest {
 protected:
  void SetUp() override {
    SpreadsheetTest::SetUp();
    for (const std::string& ansi : AnsiTexts()) texts_.push_back(FromAnsi(ansi));
    Ref workbook(Open(workbookPath_));
    Ref sheet(SheetOf(workbook));
    for (std::size_t i = 0; i < texts_.size(); ++i) {
      Ref range(GetObject(sheet, OLESTR("Cells"), {Long(static_cast<LONG>(i + 1)), Long(1)}));
      ASSERT_EQ(Put(range, OLESTR("Value"), Text(texts_[i])), S_OK);
    }
    ASSERT_EQ(Call(application_, OLESTR("Quit"), DISPATCH_METHOD), S_OK);
  }
  std::vector<std::basic_string<OLECHAR>> texts_;
};

TEST_F(LiteralTextTest, ReadBackByTheApplication) {
  application_.Reset(StartApplication());
  Ref workbook(Open(workbookPath_));
  Ref sheet(SheetOf(workbook));
  for (std::size_t i = 0; i < texts_.size(); ++i) {
    Ref range(GetObject(sheet, OLESTR("Cells"), {Long(static_cast<LONG>(i + 1)), Long(1)}));
    EXPECT_EQ(GetText(range, OLESTR("Value")), texts_[i]) << "row " << i + 1;
  }
}

TEST_F(LiteralTextTest, ReadBackByOpenpyxlAsTexts) {
  std::vector<std::string> facts = ReadWithOpenpyxl(workbookPath_);
  for (std::size_t i = 0; i < texts_.size(); ++i) {
    std::string where = "Sheet1!A" + std::to_string(i + 1);
    EXPECT_THAT(facts, Contains("hex " + where + " " + Utf16LeHex(texts_[i]))) << "row " << i + 1;
    EXPECT_THAT(facts, Contains(::testing::StartsWith("cell " + where + " str "))) << "row " << i + 1;
  }
}

using PreservedSpaceTest = SpreadsheetTest;

// XML lets a reader drop white space at a text's ends and fold runs of it
// (Excel does) unless the element says xml:space="preserve": every text whose
// white space would change says so, on the fast path of plain ASCII and on
// the other alike.
TEST_F(PreservedSpaceTest, TextsWhoseWhiteSpaceAReaderWouldChangeSaySo) {
  const struct {
    const OLECHAR* text;
    const char* element;  // as the sheet part holds it
  } cases[] = {
      {OLESTR("IC1 "), "<t xml:space=\"preserve\">IC1 </t>"},
      {OLESTR(" IC1"), "<t xml:space=\"preserve\"> IC1</t>"},
      {OLESTR("IC  1"), "<t xml:space=\"preserve\">IC  1</t>"},
      {OLESTR("IC\t1"), "<t xml:space=\"preserve\">IC\t1</t>"},
      {OLESTR("IC\n1"), "<t xml:space=\"preserve\">IC\n1</t>"},
      {OLESTR("K\u00f6ln "), "<t xml:space=\"preserve\">K\xC3\xB6ln </t>"},
      {OLESTR(" K\u00f6ln"), "<t xml:space=\"preserve\"> K\xC3\xB6ln</t>"},
      {OLESTR("a&b "), "<t xml:space=\"preserve\">a&amp;b </t>"},
      {OLESTR("IC 1"), "<t>IC 1</t>"},
      {OLESTR("K\u00f6ln 1"), "<t>K\xC3\xB6ln 1</t>"},
  };
  {
    Ref workbook(Open(workbookPath_));
    Ref sheet(SheetOf(workbook));
    LONG row = 1;
    for (const auto& c : cases) {
      Ref range(GetObject(sheet, OLESTR("Cells"), {Long(row++), Long(1)}));
      ASSERT_EQ(Put(range, OLESTR("Value"), Text(c.text)), S_OK);
    }
  }
  ASSERT_EQ(Call(application_, OLESTR("Quit"), DISPATCH_METHOD), S_OK);

  std::vector<platform::spreadsheet::PackageEntry> entries;
  ASSERT_EQ(platform::spreadsheet::ReadPackage(workbookPath_.string(), entries), S_OK);
  std::string sheetPart;
  for (const auto& entry : entries)
    if (entry.name == "xl/worksheets/sheet1.xml") sheetPart = entry.data;
  ASSERT_FALSE(sheetPart.empty());
  LONG row = 1;
  for (const auto& c : cases) {
    const std::string cell = "<c r=\"A" + std::to_string(row++) + "\"";
    const std::size_t at = sheetPart.find(cell);
    ASSERT_NE(at, std::string::npos) << cell;
    const std::size_t end = sheetPart.find("</c>", at);
    EXPECT_NE(sheetPart.substr(at, end - at).find(c.element), std::string::npos)
        << sheetPart.substr(at, end - at) << " lacks " << c.element;
  }
}

}  // namespace
}  // namespace kxtest
