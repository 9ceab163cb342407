// Workbooks written by hand in the shapes other programs write: shared strings
// with rich text and phonetic runs, formulas with cached values, error values,
// namespace prefixes, absolute relationship targets, and no styles part at all.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/spreadsheet/CellTextCodec.h"
#include "platform/spreadsheet/Package.h"
#include "platform/spreadsheet/XmlPart.h"
#include "tests/spreadsheet/support/AutomationClient.h"

namespace kxtest {
namespace {

using ::testing::Contains;
using ::testing::IsSupersetOf;

constexpr const char* kContentTypesWithStyles =
    R"(<?xml version="1.0" encoding="UTF-8"?>)"
    R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
    R"(<Default Extension="xml" ContentType="application/xml"/>)"
    R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
    R"(<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
    R"(<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>)"
    R"(<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>)"
    R"(</Types>)";

constexpr const char* kPackageRels =
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="/xl/workbook.xml"/>)"
    R"(</Relationships>)";

constexpr const char* kPrefixedWorkbook =
    R"(<x:workbook xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
    R"(<x:sheets><x:sheet name="Trains" sheetId="1" r:id="rId1"/></x:sheets></x:workbook>)";

constexpr const char* kWorkbookRels =
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
    R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="/xl/sharedStrings.xml"/>)"
    R"(<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="../xl/styles.xml"/>)"
    R"(</Relationships>)";

constexpr const char* kSharedStrings =
    R"(<x:sst xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="2" uniqueCount="2">)"
    R"(<x:si><x:t>plain</x:t></x:si>)"
    R"(<x:si><x:r><x:t>ri</x:t></x:r><x:r><x:rPr><x:b/></x:rPr><x:t>ch</x:t></x:r><x:rPh sb="0" eb="1"><x:t>PH</x:t></x:rPh></x:si>)"
    R"(</x:sst>)";

constexpr const char* kPrefixedSheet =
    R"(<x:worksheet xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
    R"(<x:dimension ref="A1:D2"/><x:sheetData>)"
    R"(<x:row r="1"><x:c r="A1" t="s"><x:v>0</x:v></x:c><x:c r="B1" t="str"><x:f>A1</x:f><x:v>plain</x:v></x:c>)"
    R"(<x:c r="C1" t="e"><x:v>#N/A</x:v></x:c><x:c r="D1" s="1"><x:v>1.5</x:v></x:c></x:row>)"
    R"(<x:row r="2"><x:c r="A2" t="s"><x:v>1</x:v></x:c><x:c t="b"><x:v>1</x:v></x:c></x:row>)"
    R"(</x:sheetData></x:worksheet>)";

constexpr const char* kStyles =
    R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
    R"(<fonts count="2"><font><sz val="11"/><color theme="1"/><name val="Calibri"/></font>)"
    R"(<font><i/><sz val="9"/><color rgb="FF0000FF"/><name val="Courier New"/></font></fonts>)"
    R"(<fills count="1"><fill><patternFill patternType="none"/></fill></fills>)"
    R"(<borders count="1"><border/></borders>)"
    R"(<cellXfs count="2"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/>)"
    R"(<xf numFmtId="0" fontId="1" fillId="0" borderId="0" applyFont="1"><alignment horizontal="right"/></xf></cellXfs>)"
    R"(</styleSheet>)";

class CraftedPackageTest : public SpreadsheetTest {
 protected:
  void Write(std::vector<platform::spreadsheet::PackageWrite> parts) {
    ASSERT_EQ(platform::spreadsheet::WritePackageAtomically(workbookPath_.string(), parts), S_OK);
  }
  VARIANT ValueOf(IDispatch* sheet, std::basic_string_view<OLECHAR> reference) {
    Ref range(RangeOf(sheet, reference));
    VARIANT value;
    VariantInit(&value);
    EXPECT_EQ(Call(range, OLESTR("Value"), DISPATCH_PROPERTYGET, {}, &value), S_OK);
    return value;
  }
};

TEST_F(CraftedPackageTest, ReadsSharedStringsFormulasErrorsAndPrefixedParts) {
  Write({{"[Content_Types].xml", kContentTypesWithStyles},
         {"_rels/.rels", kPackageRels},
         {"xl/workbook.xml", kPrefixedWorkbook},
         {"xl/_rels/workbook.xml.rels", kWorkbookRels},
         {"xl/worksheets/sheet1.xml", kPrefixedSheet},
         {"xl/sharedStrings.xml", kSharedStrings},
         {"xl/styles.xml", kStyles}});
  Ref workbook(Open(workbookPath_));
  ASSERT_NE(workbook.get(), nullptr);
  Ref sheet(SheetOf(workbook));
  EXPECT_EQ(GetText(sheet, OLESTR("Name")), OLESTR("Trains"));
  struct {
    const OLECHAR* reference;
    std::basic_string<OLECHAR> text;
  } texts[] = {{OLESTR("A1"), OLESTR("plain")}, {OLESTR("A2"), OLESTR("rich")}, {OLESTR("B1"), OLESTR("plain")}};
  for (const auto& expected : texts) {
    Ref range(RangeOf(sheet, expected.reference));
    EXPECT_EQ(GetText(range, OLESTR("Value")), expected.text);
  }
  VARIANT error = ValueOf(sheet, OLESTR("C1")), number = ValueOf(sheet, OLESTR("D1")),
          truth = ValueOf(sheet, OLESTR("B2"));
  EXPECT_EQ(error.vt, VT_ERROR);
  EXPECT_EQ(error.scode, static_cast<SCODE>(0x800A07FA));  // CVErr(xlErrNA), 2042
  EXPECT_EQ(number.vt, VT_R8);
  EXPECT_EQ(number.dblVal, 1.5);
  EXPECT_EQ(truth.vt, VT_BOOL);
  EXPECT_EQ(truth.boolVal, VARIANT_TRUE);
  Ref styled(RangeOf(sheet, OLESTR("D1")));
  Ref font(GetObject(styled, OLESTR("Font")));
  EXPECT_EQ(GetText(font, OLESTR("Name")), OLESTR("Courier New"));
  VARIANT colour, alignment;
  VariantInit(&colour);
  VariantInit(&alignment);
  ASSERT_EQ(Call(font, OLESTR("Color"), DISPATCH_PROPERTYGET, {}, &colour), S_OK);
  EXPECT_EQ(colour.dblVal, 0xFF0000);  // blue in the application's BGR
  ASSERT_EQ(Call(styled, OLESTR("HorizontalAlignment"), DISPATCH_PROPERTYGET, {}, &alignment), S_OK);
  EXPECT_EQ(alignment.lVal, -4152);  // xlRight

  // A change elsewhere keeps these cells as they were, formula included.
  Ref fresh(RangeOf(sheet, OLESTR("E1")));
  ASSERT_EQ(Put(fresh, OLESTR("Value"), Text(OLESTR("new"))), S_OK);
  ASSERT_EQ(Call(application_, OLESTR("Quit"), DISPATCH_METHOD), S_OK);
  EXPECT_THAT(ReadWithOpenpyxl(workbookPath_),
              IsSupersetOf({"cell Trains!A1 str \"plain\" Calibri|11.0|None|False|False None",
                            "cell Trains!A2 str \"rich\" Calibri|11.0|None|False|False None",
                            "cell Trains!B1 str \"=A1\" Calibri|11.0|None|False|False None",
                            "cell Trains!C1 str \"#N/A\" Calibri|11.0|None|False|False None",
                            "cell Trains!D1 float 1.5 Courier New|9.0|FF0000FF|False|True right",
                            "cell Trains!B2 bool true Calibri|11.0|None|False|False None",
                            "cell Trains!E1 str \"new\" Calibri|11.0|None|False|False None"}));
}

TEST_F(CraftedPackageTest, DropsTheCalculationChainWhenASheetChanges) {
  std::string types = kContentTypesWithStyles;
  types.insert(types.find("</Types>"),
               R"(<Override PartName="/xl/calcChain.xml" )"
               R"(ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml"/>)");
  std::string rels = kWorkbookRels;
  rels.insert(
      rels.find("</Relationships>"),
      R"(<Relationship Id="rId9" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/calcChain" Target="calcChain.xml"/>)");
  Write(
      {{"[Content_Types].xml", types},
       {"_rels/.rels", kPackageRels},
       {"xl/workbook.xml", kPrefixedWorkbook},
       {"xl/_rels/workbook.xml.rels", rels},
       {"xl/worksheets/sheet1.xml", kPrefixedSheet},
       {"xl/sharedStrings.xml", kSharedStrings},
       {"xl/styles.xml", kStyles},
       {"xl/calcChain.xml",
        R"(<calcChain xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><c r="B1" i="1"/></calcChain>)"}});
  {
    Ref workbook(Open(workbookPath_));
    Ref sheet(SheetOf(workbook));
    Ref formula(RangeOf(sheet, OLESTR("B1")));
    ASSERT_EQ(Put(formula, OLESTR("Value"), Text(OLESTR("no formula now"))), S_OK);
  }
  ASSERT_EQ(Call(application_, OLESTR("Quit"), DISPATCH_METHOD), S_OK);
  std::vector<platform::spreadsheet::PackageEntry> entries;
  ASSERT_EQ(platform::spreadsheet::ReadPackage(workbookPath_.string(), entries), S_OK);
  for (const auto& entry : entries) {
    EXPECT_NE(entry.name, "xl/calcChain.xml");
    EXPECT_EQ(entry.data.find("calcChain"), std::string::npos) << entry.name << " still names the chain";
  }
  EXPECT_THAT(ReadWithOpenpyxl(workbookPath_),
              Contains("cell Trains!B1 str \"no formula now\" Calibri|11.0|None|False|False None"));
}

// Part names compare without letter case: the index may name "/xl/Workbook.xml"
// for the part xl/workbook.xml, and a relationship "Worksheets/Sheet1.xml";
// the workbook opens, takes a text and is saved, its calculation chain dropped
// from the index under whatever case the index gives it.
TEST_F(CraftedPackageTest, PartNamesCompareWithoutLetterCase) {
  std::string types = kContentTypesWithStyles;
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"/xl/workbook.xml", "/xl/Workbook.xml"},
                                 {"/xl/worksheets/sheet1.xml", "/XL/Worksheets/SHEET1.xml"}})
    types.replace(types.find(from), from.size(), to);
  types.insert(types.find("</Types>"),
               R"(<Override PartName="/XL/CalcChain.XML" )"
               R"(ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml"/>)");
  std::string rels = kWorkbookRels;
  rels.replace(rels.find("worksheets/sheet1.xml"), 21, "Worksheets/Sheet1.xml");
  rels.insert(
      rels.find("</Relationships>"),
      R"(<Relationship Id="rId9" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/calcChain" Target="calcChain.xml"/>)");
  Write(
      {{"[Content_Types].xml", types},
       {"_rels/.rels", kPackageRels},
       {"xl/workbook.xml", kPrefixedWorkbook},
       {"xl/_rels/workbook.xml.rels", rels},
       {"xl/worksheets/sheet1.xml", kPrefixedSheet},
       {"xl/sharedStrings.xml", kSharedStrings},
       {"xl/styles.xml", kStyles},
       {"xl/calcChain.xml",
        R"(<calcChain xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><c r="B1" i="1"/></calcChain>)"}});
  {
    Ref workbook(Open(workbookPath_));
    ASSERT_NE(workbook.get(), nullptr);
    Ref sheet(SheetOf(workbook));
    Ref range(RangeOf(sheet, OLESTR("B1")));
    EXPECT_EQ(GetText(range, OLESTR("Value")), OLESTR("plain"));
    ASSERT_EQ(Put(range, OLESTR("Value"), Text(OLESTR("IC12"))), S_OK);
  }
  ASSERT_EQ(Call(application_, OLESTR("Quit"), DISPATCH_METHOD), S_OK);
  std::vector<platform::spreadsheet::PackageEntry> entries;
  ASSERT_EQ(platform::spreadsheet::ReadPackage(workbookPath_.string(), entries), S_OK);
  for (const auto& entry : entries) {
    EXPECT_NE(entry.name, "xl/calcChain.xml");
    EXPECT_EQ(entry.data.find("alcChain"), std::string::npos) << entry.name << " still names the chain";
  }
  application_.Reset(StartApplication());
  Ref workbook(Open(workbookPath_));
  ASSERT_NE(workbook.get(), nullptr);
  Ref sheet(SheetOf(workbook));
  Ref range(RangeOf(sheet, OLESTR("B1")));
  EXPECT_EQ(GetText(range, OLESTR("Value")), OLESTR("IC12"));
}

TEST_F(CraftedPackageTest, AddsAStylesPartWhenTheFileHasNone) {
  std::string types = kContentTypesWithStyles;
  for (const char* part :
       {R"(<Override PartName="/xl/sharedStrings.xml" )", R"(<Override PartName="/xl/styles.xml" )"}) {
    std::size_t start = types.find(part);
    types.erase(start, types.find("/>", start) + 2 - start);
  }
  Write(
      {{"[Content_Types].xml", types},
       {"_rels/.rels", kPackageRels},
       {"xl/workbook.xml", kPrefixedWorkbook},
       {"xl/_rels/workbook.xml.rels",
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
        R"(</Relationships>)"},
       {"xl/worksheets/sheet1.xml",
        R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData/></worksheet>)"}});
  {
    Ref workbook(Open(workbookPath_));
    Ref sheet(SheetOf(workbook));
    Ref range(RangeOf(sheet, OLESTR("B2")));
    ASSERT_EQ(Put(range, OLESTR("Value"), Text(OLESTR("styled"))), S_OK);
    Ref font(GetObject(range, OLESTR("Font")));
    ASSERT_EQ(Put(font, OLESTR("Name"), Text(OLESTR("Arial"))), S_OK);
    ASSERT_EQ(Put(font, OLESTR("Italic"), Long(7)), S_OK);
  }
  ASSERT_EQ(Call(application_, OLESTR("Quit"), DISPATCH_METHOD), S_OK);
  EXPECT_THAT(ReadWithOpenpyxl(workbookPath_),
              Contains("cell Trains!B2 str \"styled\" Arial|11.0|FF000000|False|True None"));
}

// The saved sheet's rows are written straight into the part; the part must be
// what writing its own tree gives (the same bytes as the tree's writer made),
// whatever the texts, the file's rows and cells and a text that reads like
// the place the rows go.
TEST_F(CraftedPackageTest, SavedSheetIsWhatItsOwnTreeWrites) {
  const std::string sheetXml =
      R"(<x:worksheet xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
      R"(<x:dimension ref="A1"/><x:sheetData>)"
      R"(<x:row r="1" ht="20" customHeight="1" note="a&amp;b&lt;c&gt;&quot;d&apos;&#9;&#10;&#13;e"><x:c r="A1" t="str"><x:f>1&amp;2</x:f><x:v>x</x:v></x:c></x:row>)"
      R"(<x:row r="9" hidden="1"/>)"
      R"(</x:sheetData><x:pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75" header="0.3" footer="0.3"/>)"
      R"(<x:extLst><x:ext uri="{0}"><![CDATA[<x:sheetData>kestrix-rows-0-0</x:sheetData>]]></x:ext></x:extLst></x:worksheet>)";
  Write({{"[Content_Types].xml", kContentTypesWithStyles},
         {"_rels/.rels", kPackageRels},
         {"xl/workbook.xml", kPrefixedWorkbook},
         {"xl/_rels/workbook.xml.rels", kWorkbookRels},
         {"xl/worksheets/sheet1.xml", sheetXml},
         {"xl/sharedStrings.xml", kSharedStrings},
         {"xl/styles.xml", kStyles}});
  const std::basic_string<OLECHAR> texts[] = {
      OLESTR("plain"),
      OLESTR("a&b<c>d\"e'f"),
      OLESTR("  lead"),
      OLESTR("trail "),
      OLESTR("two  spaces"),
      OLESTR("tab\there"),
      OLESTR("line\nbreak"),
      OLESTR("cr\rhere"),
      OLESTR("_x0041_ literal"),
      OLESTR("ctl\x01x\x1Fy"),
      OLESTR("caf\u00E9 \u4E2D\u6587 \U0001F600"),
      OLESTR("lone \xD800 high"),
      OLESTR("\uFFFE"),
      OLESTR(""),
      OLESTR("x_y"),
  };
  {
    Ref workbook(Open(workbookPath_));
    ASSERT_NE(workbook.get(), nullptr);
    Ref sheet(SheetOf(workbook));
    for (std::size_t i = 0; i < std::size(texts); ++i) {
      Ref range(RangeOf(sheet, OLESTR("B") + U16(std::to_string(i + 2))));
      ASSERT_EQ(Put(range, OLESTR("Value"), Text(texts[i])), S_OK);
    }
    Ref number(RangeOf(sheet, OLESTR("C2"))), truth(RangeOf(sheet, OLESTR("D2"))),
        styledOnly(RangeOf(sheet, OLESTR("E2")));
    ASSERT_EQ(Put(number, OLESTR("Value"), Double(-2.5e-7)), S_OK);
    ASSERT_EQ(Put(truth, OLESTR("Value"), Bool(true)), S_OK);
    Ref font(GetObject(styledOnly, OLESTR("Font")));
    ASSERT_EQ(Put(font, OLESTR("Bold"), Long(1)), S_OK);
    Ref formula(RangeOf(sheet, OLESTR("A1")));
    Ref formulaFont(GetObject(formula, OLESTR("Font")));
    ASSERT_EQ(Put(formulaFont, OLESTR("Italic"), Long(1)), S_OK);
  }
  ASSERT_EQ(Call(application_, OLESTR("Quit"), DISPATCH_METHOD), S_OK);

  std::vector<platform::spreadsheet::PackageEntry> entries;
  ASSERT_EQ(platform::spreadsheet::ReadPackage(workbookPath_.string(), entries), S_OK);
  std::string saved;
  for (const auto& entry : entries)
    if (entry.name == "xl/worksheets/sheet1.xml") saved = entry.data;
  pugi::xml_document tree;
  ASSERT_TRUE(platform::spreadsheet::ParseXmlPart(saved, tree)) << saved;
  EXPECT_EQ(platform::spreadsheet::SerializeXmlPart(tree), saved);

  // And the rows hold what was put, once, beside the file's own.
  EXPECT_NE(saved.find("<![CDATA[<x:sheetData>kestrix-rows-0-0</x:sheetData>]]>"), std::string::npos) << saved;
  const std::size_t second = saved.find("<x:row r=\"2\">");
  EXPECT_NE(second, std::string::npos);
  EXPECT_EQ(saved.find("<x:row r=\"2\">", second + 1), std::string::npos) << "the rows written once";
  pugi::xml_node data = platform::spreadsheet::ChildByLocalName(tree.document_element(), "sheetData");
  std::map<std::string, pugi::xml_node> cells;
  std::vector<std::string> rows;
  for (pugi::xml_node row : data.children()) {
    rows.push_back(row.attribute("r").value());
    for (pugi::xml_node cell : row.children()) EXPECT_TRUE(cells.emplace(cell.attribute("r").value(), cell).second);
  }
  EXPECT_EQ(rows.front(), "1");
  EXPECT_EQ(rows.back(), "16");  // B15's empty text leaves no cell
  EXPECT_NE(std::find(rows.begin(), rows.end(), "9"), rows.end());
  EXPECT_STREQ(data.first_child().attribute("note").value(), "a&b<c>\"d'\t\n\re");
  EXPECT_STREQ(cells["A1"].child("x:f").text().get(), "1&2");
  for (std::size_t i = 0; i < std::size(texts); ++i) {
    const std::string reference = "B" + std::to_string(i + 2);
    pugi::xml_node text = cells[reference].child("x:is").child("x:t");
    EXPECT_EQ(platform::spreadsheet::DecodeCellText(text.text().get()), texts[i]) << reference;
  }
  EXPECT_STREQ(cells["C2"].child("x:v").text().get(), "-2.5e-07");
  EXPECT_STREQ(cells["D2"].attribute("t").value(), "b");
  EXPECT_TRUE(cells["E2"].attribute("s") && !cells["E2"].first_child()) << "a cell of style alone";
}

}  // namespace
}  // namespace kxtest
