// Range("B2:C4").Value: the cells' values at once, in a 1-based array of rows
// by columns, each as the cell's own Value answers it.
#include <gtest/gtest.h>

#include <string>

#include "platform/com/SafeArray.h"
#include "tests/spreadsheet/support/AutomationClient.h"

namespace kxtest {
namespace {

// A value as text, its type first, to compare an element with its cell's own.
std::string Show(const VARIANT& v) {
  switch (v.vt) {
    case VT_BSTR:
      return "text:" + std::string(v.bstrVal, v.bstrVal + SysStringLen(v.bstrVal));
    case VT_R8:
      return "number:" + std::to_string(v.dblVal);
    case VT_BOOL:
      return "bool:" + std::to_string(v.boolVal);
    case VT_EMPTY:
      return "empty";
    default:
      return "type " + std::to_string(v.vt);
  }
}

class AreaValuesTest : public SpreadsheetTest {
 protected:
  void SetUp() override {
    SpreadsheetTest::SetUp();
    workbook_.Reset(Open(workbookPath_));
    sheet_.Reset(SheetOf(workbook_));
    // B2 to C4, row by row; C3 stays empty.
    Ref b2(RangeOf(sheet_, OLESTR("B2"))), c2(RangeOf(sheet_, OLESTR("C2"))), b3(RangeOf(sheet_, OLESTR("B3")));
    Ref b4(RangeOf(sheet_, OLESTR("B4"))), c4(RangeOf(sheet_, OLESTR("C4")));
    ASSERT_EQ(Put(b2, OLESTR("Value"), Text(OLESTR("IC12"))), S_OK);
    ASSERT_EQ(Put(c2, OLESTR("Value"), Double(2.5)), S_OK);
    ASSERT_EQ(Put(b3, OLESTR("Value"), Bool(true)), S_OK);
    ASSERT_EQ(Put(b4, OLESTR("Value"), Text(std::basic_string<OLECHAR>(300, OLECHAR(0xE9)))), S_OK);
    ASSERT_EQ(Put(c4, OLESTR("Value"), Text(OLESTR("RX"))), S_OK);
  }

  // The cell's own Value.
  std::string CellValue(std::basic_string_view<OLECHAR> reference) {
    Ref range(RangeOf(sheet_, reference));
    VARIANT value;
    VariantInit(&value);
    EXPECT_EQ(Call(range, OLESTR("Value"), DISPATCH_PROPERTYGET, {}, &value), S_OK);
    const std::string shown = Show(value);
    VariantClear(&value);
    return shown;
  }

  Ref workbook_;
  Ref sheet_;
};

TEST_F(AreaValuesTest, EachElementIsItsCellsValueRowsRunningFastest) {
  for (const OLECHAR* reference : {OLESTR("B2:C4"), OLESTR("C4:B2"), OLESTR("$B$2:c4")}) {
    SCOPED_TRACE(std::string(reference, reference + std::char_traits<OLECHAR>::length(reference)));
    Ref area(RangeOf(sheet_, reference));
    VARIANT values;
    VariantInit(&values);
    ASSERT_EQ(Call(area, OLESTR("Value"), DISPATCH_PROPERTYGET, {}, &values), S_OK);
    ASSERT_EQ(values.vt, VT_ARRAY | VT_VARIANT);
    SAFEARRAY* array = values.parray;
    ASSERT_EQ(SafeArrayGetDim(array), 2u);
    LONG bounds[4];
    SafeArrayGetLBound(array, 1, &bounds[0]);
    SafeArrayGetUBound(array, 1, &bounds[1]);
    SafeArrayGetLBound(array, 2, &bounds[2]);
    SafeArrayGetUBound(array, 2, &bounds[3]);
    EXPECT_EQ(bounds[0], 1);
    EXPECT_EQ(bounds[1], 3);
    EXPECT_EQ(bounds[2], 1);
    EXPECT_EQ(bounds[3], 2);
    void* data = nullptr;
    ASSERT_EQ(SafeArrayAccessData(array, &data), S_OK);
    const VARIANT* elements = static_cast<const VARIANT*>(data);
    const char* cells[2][3] = {{"B2", "B3", "B4"}, {"C2", "C3", "C4"}};
    for (int column = 0; column < 2; ++column)
      for (int row = 0; row < 3; ++row) {
        const std::basic_string<OLECHAR> cell = U16(cells[column][row]);
        EXPECT_EQ(Show(elements[column * 3 + row]), CellValue(cell)) << cells[column][row];
      }
    SafeArrayUnaccessData(array);
    EXPECT_EQ(VariantClear(&values), S_OK);
  }
}

TEST_F(AreaValuesTest, OneCellGivesItsValueAndAnAreaOnlyItsValues) {
  Ref one(RangeOf(sheet_, OLESTR("B2:B2")));
  VARIANT value;
  VariantInit(&value);
  ASSERT_EQ(Call(one, OLESTR("Value"), DISPATCH_PROPERTYGET, {}, &value), S_OK);
  EXPECT_EQ(Show(value), "text:IC12");
  VariantClear(&value);

  Ref area(RangeOf(sheet_, OLESTR("A2:A10001")));
  EXPECT_EQ(Put(area, OLESTR("Value"), Text(OLESTR("x"))), DISP_E_MEMBERNOTFOUND);
  DISPID id;
  LPOLESTR font = const_cast<LPOLESTR>(OLESTR("Font"));
  EXPECT_EQ(area->GetIDsOfNames(IID_NULL, &font, 1, LOCALE_USER_DEFAULT, &id), DISP_E_UNKNOWNNAME);
  // Every cell of a long column, all empty.
  ASSERT_EQ(Call(area, OLESTR("Value"), DISPATCH_PROPERTYGET, {}, &value), S_OK);
  LONG high = 0;
  SafeArrayGetUBound(value.parray, 1, &high);
  EXPECT_EQ(high, 10000);
  VariantClear(&value);
}

TEST_F(AreaValuesTest, TheWholeSheetIsRefusedNotAllocated) {
  Ref sheetWide(RangeOf(sheet_, OLESTR("A1:XFD1048576")));
  VARIANT value;
  VariantInit(&value);
  EXPECT_EQ(Call(sheetWide, OLESTR("Value"), DISPATCH_PROPERTYGET, {}, &value), E_OUTOFMEMORY);
  EXPECT_EQ(value.vt, VT_EMPTY);
}

}  // namespace
}  // namespace kxtest
