// Reference counts of handed-out objects, and the objects of an application that has quit.
#include <gtest/gtest.h>

#include "tests/spreadsheet/support/AutomationClient.h"

namespace kxtest {
namespace {

class LifetimeTest : public SpreadsheetTest {};

// Uses a raw pointer so that no wrapper adds references of its own. The range is handed out with a
// count of 1; AddRef makes it 2 and QueryInterface 3, and the three releases then answer 2, 1 and
// 0.
TEST_F(LifetimeTest, EachObjectCountsItsOwnReferences) {
  Ref workbook(Open(workbookPath_));
  Ref sheet(SheetOf(workbook));
  IDispatch* range = RangeOf(sheet, OLESTR("A1"));
  ASSERT_NE(range, nullptr);
  EXPECT_EQ(range->AddRef(), 2u);
  void* viaQuery = nullptr;
  ASSERT_EQ(range->QueryInterface(IID_IUnknown, &viaQuery), S_OK);
  EXPECT_EQ(viaQuery, static_cast<void*>(range));
  EXPECT_EQ(range->Release(), 2u);
  EXPECT_EQ(range->Release(), 1u);
  EXPECT_EQ(range->Release(), 0u);
  // Starts as a non-null pointer, so the check below shows that a refused QueryInterface sets it
  // to null.
  void* none = &none;
  EXPECT_EQ(sheet->QueryInterface(IID_NULL, &none), E_NOINTERFACE);
  EXPECT_EQ(none, nullptr);
}

// As in the application, a workbook answers the same Sheets collection and
// the collection the same object for a sheet, however often they are asked
// (by number or by name); each hand-out is a reference of the caller's own,
// and what the caller keeps goes on working after the workbook is released.
TEST_F(LifetimeTest, SheetsAndTheirSheetsAreTheSameObjectsAtEveryRequest) {
  Ref workbook(Open(workbookPath_));
  Ref sheets(GetObject(workbook, OLESTR("Sheets")));
  Ref sheetsAgain(GetObject(workbook, OLESTR("Sheets")));
  EXPECT_EQ(sheets.get(), sheetsAgain.get());
  Ref first(GetObject(sheets, OLESTR("Item"), {Long(1)}));
  Ref firstAgain(GetObject(sheetsAgain, OLESTR("Item"), {Long(1)}));
  ASSERT_NE(first.get(), nullptr);
  EXPECT_EQ(first.get(), firstAgain.get());
  Ref byName(GetObject(sheets, OLESTR("Item"), {Text(GetText(first, OLESTR("Name")))}));
  EXPECT_EQ(byName.get(), first.get());
  // Everything but first is let go, the workbook and the application included. The sheet alone
  // then has to keep alive what a write and a read need.
  firstAgain.Reset();
  byName.Reset();
  sheetsAgain.Reset();
  sheets.Reset();
  workbook.Reset();
  application_.Reset();
  Ref range(RangeOf(first, OLESTR("B2")));
  EXPECT_EQ(Put(range, OLESTR("Value"), Text(OLESTR("kept"))), S_OK);
  EXPECT_EQ(GetText(range, OLESTR("Value")), OLESTR("kept"));
}

TEST_F(LifetimeTest, WorkbookApplicationIsTheApplicationObject) {
  Ref workbook(Open(workbookPath_));
  Ref again(GetObject(workbook, OLESTR("Application")));
  // The same pointer, not merely an equal object: the workbook hands out the application that
  // opened it.
  EXPECT_EQ(again.get(), application_.get());
}

TEST_F(LifetimeTest, ObjectsOutliveTheApplicationReferenceThatMadeThem) {
  Ref workbook(Open(workbookPath_));
  application_.Reset();
  Ref sheet(SheetOf(workbook));
  Ref range(RangeOf(sheet, OLESTR("C3")));
  EXPECT_EQ(Put(range, OLESTR("Value"), Text(OLESTR("still there"))), S_OK);
  // The way back to the application leads through the workbook, which has kept it alive. Cells(3,
  // 3) is C3, the cell written before.
  application_.Reset(GetObject(workbook, OLESTR("Application")));
  Ref cell(GetObject(application_, OLESTR("Cells"), {Long(3), Long(3)}));
  EXPECT_EQ(GetText(cell, OLESTR("Value")), OLESTR("still there"));
}

// Holds on to one object of each level across Quit. Their memory remains because the references
// do, but the name lookup and the call itself both have to answer that the application is gone.
TEST_F(LifetimeTest, ObjectsOfAQuitApplicationAnswerDisconnected) {
  Ref workbook(Open(workbookPath_));
  Ref sheet(SheetOf(workbook));
  Ref range(RangeOf(sheet, OLESTR("A1")));
  ASSERT_EQ(Call(application_, OLESTR("Quit"), DISPATCH_METHOD), S_OK);
  for (IDispatch* object : {application_.get(), workbook.get(), sheet.get(), range.get()}) {
    LPOLESTR names[] = {const_cast<LPOLESTR>(OLESTR("Value"))};
    DISPID id;
    EXPECT_EQ(object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), RPC_E_DISCONNECTED);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    // The id is given directly, since the lookup above fails and supplies none. The disconnected
    // state has to be reported even to a caller that kept an id from earlier.
    EXPECT_EQ(
        object->Invoke(6, IID_NULL, LOCALE_SYSTEM_DEFAULT, DISPATCH_PROPERTYGET, &none, nullptr, nullptr, nullptr),
        RPC_E_DISCONNECTED);
  }
  // A second Quit is refused in the same way, not taken as a success.
  EXPECT_EQ(Call(application_, OLESTR("Quit"), DISPATCH_METHOD), RPC_E_DISCONNECTED);
}

// The second application starts while the first has a workbook open, and its Workbooks count of 0
// shows that the two share no state. After the second has quit, the first one's workbook still has
// to hand out its sheet.
TEST_F(LifetimeTest, EveryCreateStartsAnApplicationOfItsOwn) {
  Ref workbook(Open(workbookPath_));
  Ref second(StartApplication());
  Ref books(GetObject(second, OLESTR("Workbooks")));
  VARIANT count;
  VariantInit(&count);
  ASSERT_EQ(Call(books, OLESTR("Count"), DISPATCH_PROPERTYGET, {}, &count), S_OK);
  EXPECT_EQ(count.lVal, 0);
  ASSERT_EQ(Call(second, OLESTR("Quit"), DISPATCH_METHOD), S_OK);
  Ref sheet(SheetOf(workbook));
  EXPECT_NE(sheet.get(), nullptr) << "quitting one application ended the other";
}

}  // namespace
}  // namespace kxtest
