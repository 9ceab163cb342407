// The application driven through CoCreateInstance the way the program drives
// it: every member looked up by name in the user's locale and invoked in the
// system's, arguments placed in the order given (so Cells gets the column
// first), every object but the link's three released at once; then the saved
// workbook read by openpyxl.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/spreadsheet/support/AutomationClient.h"
#include "tests/support/LateBoundCall.h"

namespace kxtest {
namespace {

using ::testing::IsSupersetOf;

// Holds three links for the whole run: the application, its Workbooks collection and the opened
// workbook. Every other object is fetched anew by the method that needs it and released there.
// Open comes first because it starts the application and sets book_, from which Write, Format,
// Select and Read all begin. Quit comes last, and nothing can be called after it.
class ProgramSequence {
 public:
  // Each step runs only if the one before succeeded, so the HRESULT returned is that of the first
  // failure, or of making the application visible. CoInitialize has to precede the class lookup
  // and creation; CoUninitialize in Quit is its counterpart.
  HRESULT Start() {
    CoInitialize(nullptr);
    CLSID clsid;
    HRESULT hr = CLSIDFromProgID(OLESTR("Excel.Application"), &clsid);
    if (SUCCEEDED(hr)) hr = CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch, (void**)&app_);
    if (FAILED(hr)) return hr;
    VARIANT one = Long(1);
    return InvokeByName(DISPATCH_PROPERTYPUT, nullptr, app_, OLESTR("Visible"), 1, &one);
  }
  // Starts the application on the first call, when app_ is still null. Start's result is dropped
  // here; the one returned is that of the Open member alone.
  HRESULT Open(const std::string& path) {
    app_ ? (void)0 : (void)Start();
    books_ = Get(app_, OLESTR("Workbooks"));
    VARIANT argument = Text(U16(path));
    VARIANT result;
    VariantInit(&result);
    // Open is invoked with the property-get flag although it takes a path and does work, so the
    // server has to accept it under that flag as well.
    HRESULT hr = InvokeByName(DISPATCH_PROPERTYGET, &result, books_, OLESTR("Open"), 1, &argument);
    VariantClear(&argument);
    // The reference in result passes to book_ without an AddRef, which is why result is not
    // cleared as argument is. Clearing it would release the workbook that Quit releases later. Any
    // other result type leaves book_ null.
    book_ = result.vt == VT_DISPATCH ? result.pdispVal : nullptr;
    return hr;
  }
  // Puts the text, then sets the alignment to 1, which openpyxl reports as "general" at the end of
  // each expected line. The HRESULT returned is the alignment's.
  HRESULT Write(const OLECHAR* address, const OLECHAR* text) {
    kxtest::CellRange chain(book_, address);
    VARIANT value = Text(text), general = Long(1);
    InvokeByName(DISPATCH_PROPERTYPUT, nullptr, chain.range, OLESTR("Value"), 1, &value);
    VariantClear(&value);
    return InvokeByName(DISPATCH_PROPERTYPUT, nullptr, chain.range, OLESTR("HorizontalAlignment"), 1, &general);
  }
  // Fetches the cell's Font once and puts five properties on it, each in a call of its own; the
  // result returned is that of the last, Italic. The colour has red in its low byte: 65280 is
  // 0x00FF00, saved as FF00FF00 (green), and 255 is 0x0000FF, saved as FFFF0000 (red).
  HRESULT Format(const OLECHAR* address, LONG colour, bool bold) {
    kxtest::CellRange chain(book_, address);
    IDispatch* font = Get(chain.range, OLESTR("Font"));
    VARIANT name = Text(OLESTR("Arial")), size = Long(10), color = Long(colour), weight = Long(bold ? 1 : 0),
            italic = Long(0);
    InvokeByName(DISPATCH_PROPERTYPUT, nullptr, font, OLESTR("Name"), 1, &name);
    VariantClear(&name);
    InvokeByName(DISPATCH_PROPERTYPUT, nullptr, font, OLESTR("Size"), 1, &size);
    InvokeByName(DISPATCH_PROPERTYPUT, nullptr, font, OLESTR("Color"), 1, &color);
    InvokeByName(DISPATCH_PROPERTYPUT, nullptr, font, OLESTR("Bold"), 1, &weight);
    HRESULT hr = InvokeByName(DISPATCH_PROPERTYPUT, nullptr, font, OLESTR("Italic"), 1, &italic);
    if (font) font->Release();
    return hr;
  }
  HRESULT Select(LONG row, LONG column) {
    // Cells is asked of the application reached through the workbook, not of app_, so this link is
    // a reference of its own and is released below.
    IDispatch* app = Get(book_, OLESTR("Application"));
    // IDispatch takes its arguments last first: C2, row 2 and column 3, is passed as {3, 2}.
    VARIANT arguments[] = {Long(column), Long(row)};  // the member receives (row, column)
    VARIANT cell;
    VariantInit(&cell);
    InvokeByName(DISPATCH_PROPERTYGET, &cell, app, OLESTR("Cells"), 2, arguments);
    IDispatch* range = cell.vt == VT_DISPATCH ? cell.pdispVal : nullptr;
    VARIANT ignored;
    VariantInit(&ignored);
    HRESULT hr = InvokeByName(DISPATCH_METHOD, &ignored, range, OLESTR("Select"), 0, nullptr);
    VariantClear(&ignored);
    if (range) range->Release();
    if (app) app->Release();
    return hr;
  }
  // Gives the text only when the value is a string; a value of any other type comes back as an
  // empty text, as for a cell never written. The length is taken from the BSTR, so a null
  // character inside would not cut it short.
  std::basic_string<OLECHAR> Read(const OLECHAR* address) {
    kxtest::CellRange chain(book_, address);
    VARIANT value;
    VariantInit(&value);
    InvokeByName(DISPATCH_PROPERTYGET, &value, chain.range, OLESTR("Value"), 0, nullptr);
    std::basic_string<OLECHAR> text =
        value.vt == VT_BSTR ? std::basic_string<OLECHAR>(value.bstrVal, SysStringLen(value.bstrVal)) : OLESTR("");
    VariantClear(&value);
    return text;
  }
  HRESULT Quit() {
    HRESULT hr = InvokeByName(DISPATCH_METHOD, nullptr, app_, OLESTR("Quit"), 0, nullptr);
    // Released from the workbook up to the application, and before CoUninitialize, since no
    // interface pointer may be used once COM is closed on the thread.
    for (IDispatch** held : {&book_, &books_, &app_}) {
      if (*held) (*held)->Release();
      *held = nullptr;
    }
    CoUninitialize();
    return hr;
  }

 private:
  IDispatch* app_ = nullptr;
  IDispatch* books_ = nullptr;
  IDispatch* book_ = nullptr;
};

class AutomationSequenceTest : public SpreadsheetTest {};

TEST_F(AutomationSequenceTest, FillsTheWorkbookThatOpenpyxlReadsBack) {
  // Gives up the fixture's application, so that the sequence works with the one it starts itself.
  application_.Reset();
  ProgramSequence excel;
  // The path as the program formats it: "%s\\trains.xlsx" of the chosen folder.
  ASSERT_EQ(excel.Open(folder_.string() + "\\trains.xlsx"), S_OK);
  // Each cell is named twice, by address for Write and Format and by numbers for Select: H1 is row
  // 1, column 8. The texts "0815" and "=1+1" look like a number and a formula, yet have to be
  // saved as strings.
  struct {
    const OLECHAR* address;
    LONG row, column;
    const OLECHAR* text;
    bool bold;
  } cells[] = {{OLESTR("A1"), 1, 1, OLESTR("Train"), true}, {OLESTR("C1"), 1, 3, OLESTR("Wait"), true},
               {OLESTR("H1"), 1, 8, OLESTR("Stock"), true}, {OLESTR("A2"), 2, 1, OLESTR("IC12"), false},
               {OLESTR("C2"), 2, 3, OLESTR("IC1"), false},  {OLESTR("H2"), 2, 8, OLESTR("R7"), false},
               {OLESTR("A3"), 3, 1, OLESTR("R7"), false},   {OLESTR("C3"), 3, 3, OLESTR("0815"), false},
               {OLESTR("H3"), 3, 8, OLESTR("=1+1"), false}};
  for (const auto& cell : cells) {
    excel.Write(cell.address, cell.text);
    EXPECT_EQ(excel.Format(cell.address, 0, cell.bold), S_OK);
    EXPECT_EQ(excel.Select(cell.row, cell.column), S_OK);
  }
  // The cross-check's marks.
  EXPECT_EQ(excel.Format(OLESTR("C2"), 65280, true), S_OK);
  // Both marked cells were written as not bold in the loop, so the True expected for C2 and C3
  // below can only come from these later calls.
  EXPECT_EQ(excel.Format(OLESTR("C3"), 255, true), S_OK);
  EXPECT_EQ(excel.Read(OLESTR("C2")), OLESTR("IC1"));
  EXPECT_EQ(excel.Read(OLESTR("D9")), OLESTR(""));
  // The last selection is the one the saved sheet keeps: row 2, column 3 is the C2 of the
  // "selection" line, where the loop had ended on H3.
  EXPECT_EQ(excel.Select(2, 3), S_OK);
  // The sequence never asks for a save, so the file has to hold all the changes once Quit has
  // returned.
  ASSERT_EQ(excel.Quit(), S_OK);

  // Each line gives the cell, type and value, then font name, size, colour, bold and italic, then
  // the alignment. Further lines, such as the one for A3, are allowed.
  EXPECT_THAT(ReadWithOpenpyxl(workbookPath_),
              IsSupersetOf({
                  "cell Sheet1!A1 str \"Train\" Arial|10.0|FF000000|True|False general",
                  "cell Sheet1!C1 str \"Wait\" Arial|10.0|FF000000|True|False general",
                  "cell Sheet1!H1 str \"Stock\" Arial|10.0|FF000000|True|False general",
                  "cell Sheet1!A2 str \"IC12\" Arial|10.0|FF000000|False|False general",
                  "cell Sheet1!C2 str \"IC1\" Arial|10.0|FF00FF00|True|False general",
                  "cell Sheet1!H2 str \"R7\" Arial|10.0|FF000000|False|False general",
                  "cell Sheet1!C3 str \"0815\" Arial|10.0|FFFF0000|True|False general",
                  "cell Sheet1!H3 str \"=1+1\" Arial|10.0|FF000000|False|False general",
                  "selection Sheet1 C2",
              }));
}

}  // namespace
}  // namespace kxtest
