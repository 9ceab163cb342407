/*
 * Tests drive the spreadsheet application through late-bound calls by member name, as an
 * automation client would. Call does the one invoke, and GetObject, GetText and Put wrap it for
 * objects, texts and puts; the fixture's Open, SheetOf and RangeOf chain them from application_
 * down to a range. Each object returned is a reference the caller owns and can hand to a Ref.
 * SetUp must have initialised COM and installed the application before StartApplication can create
 * it.
 */
#include "tests/spreadsheet/support/AutomationClient.h"

#include <cstdlib>
#include <sstream>

#include "platform/spreadsheet/Install.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Files.h"
#include "tests/support/LateBoundCall.h"

namespace kxtest {

HRESULT Call(IDispatch* object, std::basic_string_view<OLECHAR> name, WORD kind, std::vector<VARIANT> arguments,
             VARIANT* result) {
  const std::basic_string<OLECHAR> member(name);
  // IDispatch takes its arguments last first. The copies are shallow and share their texts with
  // the originals, so only arguments is cleared below, once, and after the invoke.
  std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
  const HRESULT hr =
      InvokeByName(kind, result, object, member.c_str(), static_cast<UINT>(reversed.size()), reversed.data());
  for (VARIANT& argument : arguments) VariantClear(&argument);
  return hr;
}

IDispatch* GetObject(IDispatch* object, std::basic_string_view<OLECHAR> name, std::vector<VARIANT> arguments) {
  VARIANT result;
  VariantInit(&result);
  HRESULT hr = Call(object, name, DISPATCH_PROPERTYGET, std::move(arguments), &result);
  EXPECT_EQ(hr, S_OK) << "get of an object";
  if (FAILED(hr)) return nullptr;
  EXPECT_EQ(result.vt, VT_DISPATCH);
  if (result.vt != VT_DISPATCH) {
    VariantClear(&result);
    return nullptr;
  }
  return result.pdispVal;
}

std::basic_string<OLECHAR> GetText(IDispatch* object, std::basic_string_view<OLECHAR> name) {
  VARIANT result;
  VariantInit(&result);
  EXPECT_EQ(Call(object, name, DISPATCH_PROPERTYGET, {}, &result), S_OK);
  // Filled by SysStringLen and not up to the first zero, so embedded zeros survive; a null BSTR
  // counts as the empty text. The copy is made before VariantClear frees the BSTR.
  std::basic_string<OLECHAR> text;
  if (result.vt == VT_BSTR)
    text.assign(result.bstrVal ? result.bstrVal : OLESTR(""), SysStringLen(result.bstrVal));
  else
    ADD_FAILURE() << "result of type " << result.vt << " where a text was expected";
  VariantClear(&result);
  return text;
}

HRESULT Put(IDispatch* object, std::basic_string_view<OLECHAR> name, VARIANT value) {
  return Call(object, name, DISPATCH_PROPERTYPUT, {value});
}

std::basic_string<OLECHAR> U16(std::string_view ascii) {
  // Each char becomes one unit with no decoding, so this is right for ASCII only.
  return std::basic_string<OLECHAR>(ascii.begin(), ascii.end());
}

void SpreadsheetTest::SetUp() {
  PlatformStateTest::SetUp();
  ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
  InstallSpreadsheetApplication();
  const char* source = std::getenv("KESTRIX_SOURCE_DIR");
  ASSERT_NE(source, nullptr) << "KESTRIX_SOURCE_DIR is not set";
  std::filesystem::copy_file(std::filesystem::path(source) / "res" / "Empty.xlsx", workbookPath_);
  application_.Reset(StartApplication());
  ASSERT_NE(application_.get(), nullptr);
}

void SpreadsheetTest::TearDown() {
  // The application has to be released while COM is still initialised.
  application_.Reset();
  CoUninitialize();
}

IDispatch* SpreadsheetTest::StartApplication() {
  CLSID clsid;
  EXPECT_EQ(CLSIDFromProgID(OLESTR("Excel.Application"), &clsid), S_OK);
  void* object = nullptr;
  EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch, &object), S_OK);
  return static_cast<IDispatch*>(object);
}

IDispatch* SpreadsheetTest::Open(const std::filesystem::path& path, HRESULT* result) {
  Ref books(GetObject(application_, OLESTR("Workbooks")));
  VARIANT workbook;
  VariantInit(&workbook);
  std::string text = path.string();
  HRESULT hr = Call(books, OLESTR("Open"), DISPATCH_METHOD, {Text(U16(text))}, &workbook);
  // Stored before the failure return, so a test that expects a refusal can see its code.
  if (result) *result = hr;
  if (FAILED(hr)) return nullptr;
  EXPECT_EQ(workbook.vt, VT_DISPATCH);
  return workbook.pdispVal;
}

IDispatch* SpreadsheetTest::SheetOf(IDispatch* workbook, LONG index) {
  Ref sheets(GetObject(workbook, OLESTR("Sheets")));
  // A failed get of Sheets has already been recorded as a test failure, so this just stops.
  return sheets ? GetObject(sheets, OLESTR("Item"), {Long(index)}) : nullptr;
}

IDispatch* SpreadsheetTest::RangeOf(IDispatch* sheet, std::basic_string_view<OLECHAR> reference) {
  return GetObject(sheet, OLESTR("Range"), {Text(reference)});
}

std::vector<std::string> SpreadsheetTest::ReadWithOpenpyxl(const std::filesystem::path& workbook) {
  const char* python = std::getenv("KESTRIX_PYTHON");
  const char* source = std::getenv("KESTRIX_SOURCE_DIR");
  std::vector<std::string> lines;
  if (!python || !source) {
    ADD_FAILURE() << "KESTRIX_PYTHON or KESTRIX_SOURCE_DIR is not set";
    return lines;
  }
  Command command;
  command.argv = {python, std::string(source) + "/tests/support/read_workbook.py", "facts", workbook.string()};
  // Error output is read together with the normal output, so the last line can say why the reader
  // failed.
  command.errors = Errors::kWithOutput;
  const Outcome outcome = RunCommand(command);
  std::istringstream output(outcome.out);
  for (std::string line; std::getline(output, line);) lines.push_back(line);
  EXPECT_EQ(outcome.exitCode, 0) << "the reader failed:\n" << (lines.empty() ? "" : lines.back());
  return lines;
}

}  // namespace kxtest
