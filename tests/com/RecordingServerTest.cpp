#include "tests/com/support/RecordingServer.h"

#include <gtest/gtest.h>

#include "platform/com/Com.h"
#include "tests/support/LateBoundCall.h"
#include "tests/support/PlatformState.h"
#include "tests/support/Variants.h"

namespace {

constexpr CLSID kServerClass = {0x0c0ffee0, 0x1c2d, 0x4e5f, {0x81, 0x92, 0xa3, 0xb4, 0xc5, 0xd6, 0xe7, 0xf8}};

using kxtest::Long;
using kxtest::Text;
using Lines = std::vector<std::string>;

// A late-bound call with the arguments given last parameter first, cleared afterwards.
HRESULT Call(IDispatch* object, const OLECHAR* member, WORD kind, std::vector<VARIANT> arguments,
             VARIANT* result = nullptr) {
  // The helper looks the member up by name and then invokes it, so one Call can leave two records
  // on the server.
  const HRESULT hr =
      kxtest::InvokeByName(kind, result, object, member, static_cast<UINT>(arguments.size()), arguments.data());
  // The arguments are cleared whether or not the call succeeded, so strings passed in need no
  // cleanup by the test. The result stays with the caller, who must clear it.
  for (VARIANT& argument : arguments) VariantClear(&argument);
  return hr;
}

class RecordingServerTest : public kxtest::PlatformStateTest {
 protected:
  void TearDown() override { EXPECT_EQ(server.LiveObjects(), 0); }
  kxtest::RecordingServer server;
};

TEST_F(RecordingServerTest, LogsACallSequenceThroughCoCreateInstance) {
  server.Register(OLESTR("Kestrix.Recording"), kServerClass, CLSCTX_LOCAL_SERVER, "Application");
  // Each scripted answer names the object it returns, and that name is the key for the next
  // script: Application gives Workbooks, which gives Workbook.
  server.ReturnObject("Application", "Workbooks", "Workbooks");
  server.ReturnObject("Workbooks", "Open", "Workbook");
  CoInitialize(nullptr);
  CLSID clsid;
  ASSERT_EQ(CLSIDFromProgID(OLESTR("Kestrix.Recording"), &clsid), S_OK);
  IDispatch* application = nullptr;
  ASSERT_EQ(
      CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch, reinterpret_cast<void**>(&application)),
      S_OK);

  EXPECT_EQ(Call(application, OLESTR("Visible"), DISPATCH_PROPERTYPUT, {Long(1)}), S_OK);
  VARIANT books;
  // An initialised VARIANT is empty, so it can be cleared even if the call returns nothing.
  VariantInit(&books);
  EXPECT_EQ(Call(application, OLESTR("Workbooks"), DISPATCH_PROPERTYGET, {}, &books), S_OK);
  ASSERT_EQ(books.vt, VT_DISPATCH);
  VARIANT book;
  VariantInit(&book);
  EXPECT_EQ(Call(books.pdispVal, OLESTR("Open"), DISPATCH_PROPERTYGET, {Text(OLESTR("C:\\x\\trains.xlsx"))}, &book),
            S_OK);
  VARIANT cell;
  VariantInit(&cell);
  // Arguments go last parameter first, so this is row-like order 1, 3 to the callee, and the log
  // shows it as I4:1, I4:3.
  EXPECT_EQ(Call(application, OLESTR("Cells"), DISPATCH_PROPERTYGET, {Long(3), Long(1)}, &cell), S_OK);
  EXPECT_EQ(cell.vt, VT_EMPTY);  // not scripted: nothing returned
  EXPECT_EQ(Call(application, OLESTR("Quit"), DISPATCH_METHOD, {}), S_OK);
  // Clearing a VT_DISPATCH variant releases its object. The order here, child before parent, gives
  // the last three lines of the log.
  VariantClear(&book);
  VariantClear(&books);
  application->Release();
  CoUninitialize();

  EXPECT_EQ(
      server.LogWithoutLookups(),
      (Lines{"Create Application", "Invoke Application.Visible put() = I4:1", "Invoke Application.Workbooks get()",
             "Invoke Workbooks.Open get(BSTR:\"C:\\x\\trains.xlsx\")", "Invoke Application.Cells get(I4:1, I4:3)",
             "Invoke Application.Quit method()", "Release Workbook", "Release Workbooks", "Release Application"}));
  // The application, Workbooks and Workbook; the unscripted Cells call made no object.
  EXPECT_EQ(server.CreatedObjects(), 3);
}

TEST_F(RecordingServerTest, RecordsLocalesInterfaceIdsAndNamedArguments) {
  IDispatch* font = server.NewObject("Font");
  EXPECT_EQ(Call(font, OLESTR("Name"), DISPATCH_PROPERTYPUT, {Text(OLESTR("Arial"))}), S_OK);
  font->Release();

  const std::vector<kxtest::RecordedCall>& calls = server.Calls();
  // One lookup, one invocation and one release. Making the object with NewObject is not recorded
  // as a call.
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].line, "GetIDsOfNames Font.Name");
  EXPECT_EQ(calls[0].lcid, 0x0400u);
  EXPECT_EQ(calls[0].riid, IID_NULL);
  const kxtest::RecordedCall& invoke = calls[1];
  EXPECT_EQ(invoke.kind, kxtest::CallKind::Invoke);
  EXPECT_EQ(invoke.member, "Name");
  // The lookup used the user default locale, 0x0400, while the invocation uses the system default,
  // 0x0800.
  EXPECT_EQ(invoke.lcid, 0x0800u);
  EXPECT_EQ(invoke.flags, DISPATCH_PROPERTYPUT);
  // The value of a property put travels as a named argument with the id DISPID_PROPERTYPUT, so the
  // list of unnamed ones is empty.
  EXPECT_TRUE(invoke.arguments.empty());
  EXPECT_EQ(invoke.namedDispids, std::vector<DISPID>{DISPID_PROPERTYPUT});
  ASSERT_EQ(invoke.namedArguments.size(), 1u);
  EXPECT_EQ(invoke.namedArguments[0].vt, VT_BSTR);
  // The argument was cleared after the call, so the record must hold its own copy of the text.
  EXPECT_EQ(invoke.namedArguments[0].value, "Arial");
  EXPECT_FALSE(invoke.resultWanted || invoke.excepInfoGiven || invoke.argErrGiven);
  EXPECT_EQ(calls[2].line, "Release Font");
}

TEST_F(RecordingServerTest, AnswersAsScripted) {
  IDispatch* range = server.NewObject("Range");
  // The star matches any object name. Scripts may be added after the object exists, because they
  // are consulted when a call arrives.
  server.ReturnBstr("*", "Value", OLESTR("R12"));
  server.ReturnI4("Range", "Column", 3);
  server.FailInvoke("Range", "Select", DISP_E_EXCEPTION);
  server.FailLookup("*", "Nonsense", DISP_E_UNKNOWNNAME);

  VARIANT value;
  VariantInit(&value);
  EXPECT_EQ(Call(range, OLESTR("VALUE"), DISPATCH_PROPERTYGET, {}, &value), S_OK);
  ASSERT_EQ(value.vt, VT_BSTR);
  EXPECT_EQ(std::basic_string<OLECHAR>(value.bstrVal), OLESTR("R12"));
  // Frees the string before the same variable receives the next result.
  VariantClear(&value);
  EXPECT_EQ(Call(range, OLESTR("Column"), DISPATCH_PROPERTYGET, {}, &value), S_OK);
  EXPECT_EQ(value.vt, VT_I4);
  EXPECT_EQ(value.lVal, 3);
  // Here the lookup succeeds and the invocation fails; for Nonsense the lookup itself fails, so no
  // invocation follows.
  EXPECT_EQ(Call(range, OLESTR("Select"), DISPATCH_METHOD, {}), DISP_E_EXCEPTION);
  EXPECT_EQ(Call(range, OLESTR("Nonsense"), DISPATCH_METHOD, {}), DISP_E_UNKNOWNNAME);
  range->Release();
  EXPECT_EQ(server.Log().back(), "Release Range");
  EXPECT_EQ(server.Log().end()[-2], "GetIDsOfNames Range.Nonsense");  // never invoked
}

TEST_F(RecordingServerTest, RefusesCallsAStandardServerRefuses) {
  IDispatch* range = server.NewObject("Range");
  LPOLESTR name = const_cast<LPOLESTR>(OLESTR("Value"));
  DISPID id;
  ASSERT_EQ(range->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id), S_OK);
  VARIANT argument = Long(1);
  // One argument and no named ones, which a property put does not accept.
  DISPPARAMS unnamed = {&argument, nullptr, 1, 0};
  EXPECT_EQ(range->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYPUT, &unnamed, nullptr, nullptr, nullptr),
            DISP_E_PARAMNOTFOUND);
  DISPID put = DISPID_PROPERTYPUT;
  DISPPARAMS named = {&argument, &put, 1, 1};
  EXPECT_EQ(range->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &named, nullptr, nullptr, nullptr), DISP_E_NONAMEDARGS);
  EXPECT_EQ(range->Invoke(id, IID_IDispatch, 0, DISPATCH_PROPERTYPUT, &named, nullptr, nullptr, nullptr),
            DISP_E_UNKNOWNINTERFACE);
  // An id that no lookup handed out is refused even though the arguments are in order.
  EXPECT_EQ(range->Invoke(id + 100, IID_NULL, 0, DISPATCH_PROPERTYPUT, &named, nullptr, nullptr, nullptr),
            DISP_E_MEMBERNOTFOUND);
  DISPID refused;
  EXPECT_EQ(range->GetIDsOfNames(IID_IDispatch, &name, 1, LOCALE_USER_DEFAULT, &refused), DISP_E_UNKNOWNINTERFACE);
  EXPECT_EQ(refused, DISPID_UNKNOWN);
  // The same id and arguments are accepted once flags and interface id are right, so each refusal
  // above came from the one thing changed.
  EXPECT_EQ(range->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYPUT, &named, nullptr, nullptr, nullptr), S_OK);
  range->Release();
}

TEST_F(RecordingServerTest, DispatchBaseCountsReferencesAndOffersNoTypeInformation) {
  IDispatch* object = server.NewObject("Sheet");
  void* same = nullptr;
  // The query adds a reference, making two, and returns the same pointer, since identity in COM is
  // judged by IUnknown.
  ASSERT_EQ(object->QueryInterface(IID_IUnknown, &same), S_OK);
  EXPECT_EQ(same, static_cast<void*>(object));
  void* other = reinterpret_cast<void*>(1);
  EXPECT_EQ(object->QueryInterface(IID_NULL, &other), E_NOINTERFACE);
  EXPECT_EQ(other, nullptr);
  // Starts at 7 so that the zero below must have been written by the call.
  UINT count = 7;
  EXPECT_EQ(object->GetTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 0u);
  ITypeInfo* info = reinterpret_cast<ITypeInfo*>(1);
  EXPECT_TRUE(FAILED(object->GetTypeInfo(0, 0, &info)));
  EXPECT_EQ(info, nullptr);
  // The first release leaves the reference held through same, so the object is still alive; the
  // second one destroys it.
  EXPECT_EQ(object->Release(), 1u);
  EXPECT_EQ(server.LiveObjects(), 1);
  EXPECT_EQ(static_cast<IUnknown*>(same)->Release(), 0u);
}

}  // namespace
