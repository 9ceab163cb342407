// Every member of every object with its call kind, and the answers to wrong
// kinds, argument counts and argument types.
#include <gtest/gtest.h>

#include "platform/spreadsheet/AutomationObject.h"
#include "tests/spreadsheet/support/AutomationClient.h"
#include "tests/support/Files.h"

namespace kxtest {
namespace {

enum Target { kApplication, kWorkbooks, kWorkbook, kSheets, kSheet, kRange, kFont, kTargets };

VARIANT Null() {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_NULL;
  return v;
}

VARIANT Error() {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_ERROR;
  v.scode = DISP_E_PARAMNOTFOUND;
  return v;
}

struct MemberCase {
  const char* label;
  Target target;
  const OLECHAR* member;
  WORD kind;
  std::vector<VARIANT> (*arguments)();
  HRESULT expected;
  VARTYPE resultType;  // of a successful call that gives a result
};
void PrintTo(const MemberCase& c, std::ostream* os) { *os << c.label; }

std::vector<VARIANT> None() { return {}; }
std::vector<VARIANT> One() { return {Long(1)}; }
std::vector<VARIANT> Two() { return {Long(2)}; }
std::vector<VARIANT> RowColumn() { return {Long(1), Long(3)}; }
std::vector<VARIANT> TextColumn() { return {Text(OLESTR("x")), Long(3)}; }
// Rows 1 to 1048576 and columns 1 to 16384 are the sheet's.
std::vector<VARIANT> RowZero() { return {Long(0), Long(1)}; }
std::vector<VARIANT> ColumnZero() { return {Long(1), Long(0)}; }
std::vector<VARIANT> LastCell() { return {Long(1048576), Long(16384)}; }
std::vector<VARIANT> RowBeyond() { return {Long(1048577), Long(1)}; }
std::vector<VARIANT> ColumnBeyond() { return {Long(1), Long(16385)}; }
std::vector<VARIANT> RowNegative() { return {Long(-1), Long(1)}; }
std::vector<VARIANT> NullArgument() { return {Null()}; }
std::vector<VARIANT> ErrorArgument() { return {Error()}; }
std::vector<VARIANT> Reference() { return {Text(OLESTR("C1234"))}; }
std::vector<VARIANT> Area() { return {Text(OLESTR("A1:B2"))}; }
std::vector<VARIANT> BadArea() { return {Text(OLESTR("A1:B0"))}; }
std::vector<VARIANT> SheetName() { return {Text(OLESTR("sheet1"))}; }
std::vector<VARIANT> Arial() { return {Text(OLESTR("Arial"))}; }
std::vector<VARIANT> Word() { return {Text(OLESTR("big"))}; }
std::vector<VARIANT> Ten() { return {Long(10)}; }
std::vector<VARIANT> Red() { return {Long(255)}; }
std::vector<VARIANT> NoAlignment() { return {Long(42)}; }
std::vector<VARIANT> Zero() { return {Long(0)}; }

constexpr WORD M = DISPATCH_METHOD, G = DISPATCH_PROPERTYGET, P = DISPATCH_PROPERTYPUT;

const MemberCase kCases[] = {
    {"AppVisiblePut", kApplication, OLESTR("Visible"), P, One, S_OK, VT_EMPTY},
    {"AppVisibleGet", kApplication, OLESTR("Visible"), G, None, S_OK, VT_BOOL},
    {"AppVisiblePutText", kApplication, OLESTR("Visible"), P, Word, DISP_E_TYPEMISMATCH, VT_EMPTY},
    {"AppWorkbooksGet", kApplication, OLESTR("Workbooks"), G, None, S_OK, VT_DISPATCH},
    {"AppWorkbooksPut", kApplication, OLESTR("Workbooks"), P, One, DISP_E_MEMBERNOTFOUND, VT_EMPTY},
    {"AppWorkbooksMethod", kApplication, OLESTR("Workbooks"), M, None, DISP_E_MEMBERNOTFOUND, VT_EMPTY},
    {"AppWorkbooksArgument", kApplication, OLESTR("Workbooks"), G, One, DISP_E_BADPARAMCOUNT, VT_EMPTY},
    {"AppCellsGet", kApplication, OLESTR("Cells"), G, RowColumn, S_OK, VT_DISPATCH},
    {"AppCellsOneArgument", kApplication, OLESTR("Cells"), G, One, DISP_E_BADPARAMCOUNT, VT_EMPTY},
    {"AppCellsTextRow", kApplication, OLESTR("Cells"), G, TextColumn, DISP_E_TYPEMISMATCH, VT_EMPTY},
    {"AppCellsMethod", kApplication, OLESTR("Cells"), M, RowColumn, DISP_E_MEMBERNOTFOUND, VT_EMPTY},
    {"AppCellsRowZero", kApplication, OLESTR("Cells"), G, RowZero, E_INVALIDARG, VT_EMPTY},
    {"AppCellsColumnZero", kApplication, OLESTR("Cells"), G, ColumnZero, E_INVALIDARG, VT_EMPTY},
    {"AppQuitGet", kApplication, OLESTR("Quit"), G, None, DISP_E_MEMBERNOTFOUND, VT_EMPTY},
    {"AppQuitArgument", kApplication, OLESTR("Quit"), M, One, DISP_E_BADPARAMCOUNT, VT_EMPTY},
    {"WorkbooksOpenNull", kWorkbooks, OLESTR("Open"), M, NullArgument, DISP_E_TYPEMISMATCH, VT_EMPTY},
    {"WorkbooksOpenNoPath", kWorkbooks, OLESTR("Open"), G, None, DISP_E_BADPARAMCOUNT, VT_EMPTY},
    {"WorkbooksOpenPut", kWorkbooks, OLESTR("Open"), P, One, DISP_E_MEMBERNOTFOUND, VT_EMPTY},
    {"WorkbooksCount", kWorkbooks, OLESTR("Count"), G, None, S_OK, VT_I4},
    {"WorkbookSheets", kWorkbook, OLESTR("Sheets"), G, None, S_OK, VT_DISPATCH},
    {"WorkbookSheetsPut", kWorkbook, OLESTR("Sheets"), P, One, DISP_E_MEMBERNOTFOUND, VT_EMPTY},
    {"WorkbookApplication", kWorkbook, OLESTR("Application"), G, None, S_OK, VT_DISPATCH},
    {"WorkbookApplicationMethod", kWorkbook, OLESTR("Application"), M, None, DISP_E_MEMBERNOTFOUND, VT_EMPTY},
    {"SheetsItem", kSheets, OLESTR("Item"), G, One, S_OK, VT_DISPATCH},
    {"SheetsItemByName", kSheets, OLESTR("Item"), G, SheetName, S_OK, VT_DISPATCH},
    {"SheetsItemBeyond", kSheets, OLESTR("Item"), G, Two, DISP_E_BADINDEX, VT_EMPTY},
    {"SheetsItemZero", kSheets, OLESTR("Item"), G, Zero, DISP_E_BADINDEX, VT_EMPTY},
    {"SheetsItemNull", kSheets, OLESTR("Item"), G, NullArgument, DISP_E_TYPEMISMATCH, VT_EMPTY},
    {"SheetsItemNoIndex", kSheets, OLESTR("Item"), G, None, DISP_E_BADPARAMCOUNT, VT_EMPTY},
    {"SheetsItemMethod", kSheets, OLESTR("Item"), M, One, DISP_E_MEMBERNOTFOUND, VT_EMPTY},
    {"SheetsCount", kSheets, OLESTR("Count"), G, None, S_OK, VT_I4},
    {"SheetRange", kSheet, OLESTR("Range"), G, Reference, S_OK, VT_DISPATCH},
    {"SheetRangeArea", kSheet, OLESTR("Range"), G, Area, S_OK, VT_DISPATCH},
    {"SheetRangeBadArea", kSheet, OLESTR("Range"), G, BadArea, E_INVALIDARG, VT_EMPTY},
    {"SheetRangeNull", kSheet, OLESTR("Range"), G, NullArgument, DISP_E_TYPEMISMATCH, VT_EMPTY},
    {"SheetRangeNoReference", kSheet, OLESTR("Range"), G, None, DISP_E_BADPARAMCOUNT, VT_EMPTY},
    {"SheetRangePut", kSheet, OLESTR("Range"), P, Reference, DISP_E_MEMBERNOTFOUND, VT_EMPTY},
    {"SheetCells", kSheet, OLESTR("Cells"), G, RowColumn, S_OK, VT_DISPATCH},
    {"SheetCellsRowZero", kSheet, OLESTR("Cells"), G, RowZero, E_INVALIDARG, VT_EMPTY},
    {"SheetCellsColumnZero", kSheet, OLESTR("Cells"), G, ColumnZero, E_INVALIDARG, VT_EMPTY},
    {"SheetCellsLast", kSheet, OLESTR("Cells"), G, LastCell, S_OK, VT_DISPATCH},
    {"SheetCellsRowBeyond", kSheet, OLESTR("Cells"), G, RowBeyond, E_INVALIDARG, VT_EMPTY},
    {"SheetCellsColumnBeyond", kSheet, OLESTR("Cells"), G, ColumnBeyond, E_INVALIDARG, VT_EMPTY},
    {"SheetCellsRowNegative", kSheet, OLESTR("Cells"), G, RowNegative, E_INVALIDARG, VT_EMPTY},
    {"SheetName", kSheet, OLESTR("Name"), G, None, S_OK, VT_BSTR},
    {"RangeValueGet", kRange, OLESTR("Value"), G, None, S_OK, VT_EMPTY},
    {"RangeValuePut", kRange, OLESTR("Value"), P, Word, S_OK, VT_EMPTY},
    {"RangeValuePutError", kRange, OLESTR("Value"), P, ErrorArgument, DISP_E_TYPEMISMATCH, VT_EMPTY},
    {"RangeValueMethod", kRange, OLESTR("Value"), M, None, DISP_E_MEMBERNOTFOUND, VT_EMPTY},
    {"RangeFont", kRange, OLESTR("Font"), G, None, S_OK, VT_DISPATCH},
    {"RangeFontPut", kRange, OLESTR("Font"), P, One, DISP_E_MEMBERNOTFOUND, VT_EMPTY},
    {"RangeAlignmentPut", kRange, OLESTR("HorizontalAlignment"), P, One, S_OK, VT_EMPTY},
    {"RangeAlignmentGet", kRange, OLESTR("HorizontalAlignment"), G, None, S_OK, VT_I4},
    {"RangeAlignmentText", kRange, OLESTR("HorizontalAlignment"), P, Word, DISP_E_TYPEMISMATCH, VT_EMPTY},
    {"RangeAlignmentUnknown", kRange, OLESTR("HorizontalAlignment"), P, NoAlignment, E_INVALIDARG, VT_EMPTY},
    {"RangeSelect", kRange, OLESTR("Select"), M, None, S_OK, VT_BOOL},
    {"RangeSelectGet", kRange, OLESTR("Select"), G, None, DISP_E_MEMBERNOTFOUND, VT_EMPTY},
    {"RangeSelectArgument", kRange, OLESTR("Select"), M, One, DISP_E_BADPARAMCOUNT, VT_EMPTY},
    {"FontNamePut", kFont, OLESTR("Name"), P, Arial, S_OK, VT_EMPTY},
    {"FontNameGet", kFont, OLESTR("Name"), G, None, S_OK, VT_BSTR},
    {"FontNameNull", kFont, OLESTR("Name"), P, NullArgument, DISP_E_TYPEMISMATCH, VT_EMPTY},
    {"FontNameMethod", kFont, OLESTR("Name"), M, None, DISP_E_MEMBERNOTFOUND, VT_EMPTY},
    {"FontSizePut", kFont, OLESTR("Size"), P, Ten, S_OK, VT_EMPTY},
    {"FontSizeGet", kFont, OLESTR("Size"), G, None, S_OK, VT_R8},
    {"FontSizeText", kFont, OLESTR("Size"), P, Word, DISP_E_TYPEMISMATCH, VT_EMPTY},
    {"FontColorPut", kFont, OLESTR("Color"), P, Red, S_OK, VT_EMPTY},
    {"FontColorGet", kFont, OLESTR("Color"), G, None, S_OK, VT_R8},
    {"FontBoldPut", kFont, OLESTR("Bold"), P, One, S_OK, VT_EMPTY},
    {"FontBoldGet", kFont, OLESTR("Bold"), G, None, S_OK, VT_BOOL},
    {"FontItalicPut", kFont, OLESTR("Italic"), P, Zero, S_OK, VT_EMPTY},
    {"FontItalicGet", kFont, OLESTR("Italic"), G, None, S_OK, VT_BOOL},
    {"FontItalicGetArgument", kFont, OLESTR("Italic"), G, One, DISP_E_BADPARAMCOUNT, VT_EMPTY},
};

class MembersTest : public SpreadsheetTest, public ::testing::WithParamInterface<MemberCase> {
 protected:
  void SetUp() override {
    SpreadsheetTest::SetUp();
    objects_[kApplication] = application_.get();
    objects_[kApplication]->AddRef();
    objects_[kWorkbooks] = GetObject(application_, OLESTR("Workbooks"));
    objects_[kWorkbook] = Open(workbookPath_);
    objects_[kSheets] = GetObject(objects_[kWorkbook], OLESTR("Sheets"));
    objects_[kSheet] = GetObject(objects_[kSheets], OLESTR("Item"), {Long(1)});
    objects_[kRange] = RangeOf(objects_[kSheet], OLESTR("B2"));
    objects_[kFont] = GetObject(objects_[kRange], OLESTR("Font"));
    for (IDispatch* object : objects_) ASSERT_NE(object, nullptr);
  }
  void TearDown() override {
    for (IDispatch*& object : objects_) {
      if (object) object->Release();
      object = nullptr;
    }
    SpreadsheetTest::TearDown();
  }
  IDispatch* objects_[kTargets] = {};
};

TEST_P(MembersTest, AnswersItsKinds) {
  const MemberCase& c = GetParam();
  VARIANT result;
  VariantInit(&result);
  EXPECT_EQ(Call(objects_[c.target], c.member, c.kind, c.arguments(), &result), c.expected);
  if (c.expected == S_OK)
    EXPECT_EQ(result.vt, c.resultType);
  else
    EXPECT_EQ(result.vt, VT_EMPTY) << "a failing call gave a result";
  VariantClear(&result);
}

INSTANTIATE_TEST_SUITE_P(Table, MembersTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<MemberCase>& info) { return info.param.label; });

class MemberNamesTest : public MembersTest {};

// The lookup tries the table's own spelling before any other case: a table
// with two names that differ only in letter case is refused where it is compiled.
constexpr platform::spreadsheet::Member kClashingNames[] = {{OLESTR("Value"), 1, DISPATCH_PROPERTYGET, 0},
                                                            {OLESTR("VALUE"), 2, DISPATCH_PROPERTYGET, 0}};
static_assert(!platform::spreadsheet::IsMemberTable(kClashingNames));
static_assert(platform::spreadsheet::IsMemberTable(std::span(kClashingNames, 1)));

TEST_F(MemberNamesTest, AreLookedUpWithoutRegardToCase) {
  const OLECHAR* spellings[] = {OLESTR("Value"), OLESTR("VALUE"), OLESTR("value"), OLESTR("vAlUe")};
  DISPID first = 0;
  for (const OLECHAR* spelling : spellings) {
    LPOLESTR names[] = {const_cast<LPOLESTR>(spelling)};
    DISPID id = 0;
    ASSERT_EQ(objects_[kRange]->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), S_OK);
    if (spelling == spellings[0]) first = id;
    EXPECT_EQ(id, first);
  }
}

TEST_F(MemberNamesTest, UnknownNamesAreRefusedOnEveryObject) {
  // Also a name that ends in a space, and one whose first unit is a letter
  // only in its low byte.
  const OLECHAR* unknown[] = {OLESTR("Save"), OLESTR("Values"), OLESTR("Valu"),      OLESTR("Close"),
                              OLESTR(""),     OLESTR("Value "), OLESTR("\u0156alue")};
  for (IDispatch* object : objects_) {
    for (const OLECHAR* name : unknown) {
      LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
      DISPID id = 0;
      EXPECT_EQ(object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), DISP_E_UNKNOWNNAME);
      EXPECT_EQ(id, DISPID_UNKNOWN);
    }
  }
}

TEST_F(MemberNamesTest, LookupsOfOtherThanOneNameOrWithoutArraysAreRefused) {
  for (IDispatch* object : objects_) {
    LPOLESTR names[] = {const_cast<LPOLESTR>(OLESTR("Value")), const_cast<LPOLESTR>(OLESTR("Cell"))};
    DISPID ids[2] = {7, 7};
    EXPECT_EQ(object->GetIDsOfNames(IID_NULL, names, 0, LOCALE_USER_DEFAULT, ids), E_INVALIDARG);
    EXPECT_EQ(ids[0], 7) << "a lookup of no name wrote an id";
    EXPECT_EQ(object->GetIDsOfNames(IID_NULL, nullptr, 1, LOCALE_USER_DEFAULT, ids), E_INVALIDARG);
    EXPECT_EQ(object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, nullptr), E_INVALIDARG);
    // A second name would be a named argument, which no member here takes;
    // the first gets the id a lookup of it alone gives (DISPID_UNKNOWN when unknown).
    DISPID alone = 0;
    object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &alone);
    EXPECT_EQ(object->GetIDsOfNames(IID_NULL, names, 2, LOCALE_USER_DEFAULT, ids), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids[0], alone);
    EXPECT_EQ(ids[1], DISPID_UNKNOWN);
  }
}

TEST_F(MemberNamesTest, UnknownDispidAndInterfaceAndNamedArgumentsAreRefused) {
  IDispatch* range = objects_[kRange];
  LPOLESTR names[] = {const_cast<LPOLESTR>(OLESTR("Value"))};
  DISPID value = 0;
  ASSERT_EQ(range->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &value), S_OK);
  VARIANT text = Text(OLESTR("x"));
  DISPPARAMS put{&text, nullptr, 1, 0};
  // A put must name its value DISPID_PROPERTYPUT.
  EXPECT_EQ(
      range->Invoke(value, IID_NULL, LOCALE_SYSTEM_DEFAULT, DISPATCH_PROPERTYPUT, &put, nullptr, nullptr, nullptr),
      DISP_E_PARAMNOTFOUND);
  DISPID other = 7;
  DISPPARAMS named{&text, &other, 1, 1};
  EXPECT_EQ(
      range->Invoke(value, IID_NULL, LOCALE_SYSTEM_DEFAULT, DISPATCH_PROPERTYGET, &named, nullptr, nullptr, nullptr),
      DISP_E_NONAMEDARGS);
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  EXPECT_EQ(
      range->Invoke(12345, IID_NULL, LOCALE_SYSTEM_DEFAULT, DISPATCH_PROPERTYGET, &none, nullptr, nullptr, nullptr),
      DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(range->Invoke(value, IID_IDispatch, LOCALE_SYSTEM_DEFAULT, DISPATCH_PROPERTYGET, &none, nullptr, nullptr,
                          nullptr),
            DISP_E_UNKNOWNINTERFACE);
  VariantClear(&text);
  VARIANT result;
  VariantInit(&result);
  ASSERT_EQ(Call(range, OLESTR("Value"), DISPATCH_PROPERTYGET, {}, &result), S_OK);
  EXPECT_EQ(result.vt, VT_EMPTY) << "a refused put changed the cell";
}

struct RefusedPut {
  const char* label;
  Target target;
  const OLECHAR* member;
  VARIANT (*value)();
};

VARIANT HugeSize() { return Long(5000); }
VARIANT NegativeColour() { return Long(-1); }
VARIANT Unaligned() { return Long(42); }
double AsDouble(const VARIANT& v) {
  VARIANT converted;
  VariantInit(&converted);
  EXPECT_EQ(VariantChangeType(&converted, &v, 0, VT_R8), S_OK);
  return converted.dblVal;
}

class RefusedPutTest : public MembersTest {};

// A refused put leaves the property as it was and the workbook unchanged: Quit writes nothing.
TEST_F(RefusedPutTest, ChangesNothing) {
  const RefusedPut puts[] = {
      {"size", kFont, OLESTR("Size"), HugeSize},
      {"colour", kFont, OLESTR("Color"), NegativeColour},
      {"alignment", kRange, OLESTR("HorizontalAlignment"), Unaligned},
      {"value", kRange, OLESTR("Value"), Error},
  };
  std::string before = ReadBytes(workbookPath_);
  for (const RefusedPut& put : puts) {
    VARIANT old, now;
    VariantInit(&old);
    VariantInit(&now);
    ASSERT_EQ(Call(objects_[put.target], put.member, DISPATCH_PROPERTYGET, {}, &old), S_OK) << put.label;
    EXPECT_TRUE(FAILED(Put(objects_[put.target], put.member, put.value()))) << put.label;
    ASSERT_EQ(Call(objects_[put.target], put.member, DISPATCH_PROPERTYGET, {}, &now), S_OK) << put.label;
    EXPECT_EQ(now.vt, old.vt) << put.label;
    EXPECT_EQ(AsDouble(now), AsDouble(old)) << put.label;
    VariantClear(&old);
    VariantClear(&now);
  }
  EXPECT_EQ(Call(application_, OLESTR("Quit"), DISPATCH_METHOD), S_OK);
  EXPECT_EQ(ReadBytes(workbookPath_), before);
}

}  // namespace
}  // namespace kxtest
