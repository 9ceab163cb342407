#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/com/ClassRegistry.h"
#include "sheet/InvokeByName.h"
#include "sheet/PutCell.h"
#include "tests/sheet/ExcelLinkFixture.h"
#include "tests/support/ProcessState.h"

namespace kxtest {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Every lookup asks for one name with IID_NULL in the user's locale; every
// invoke uses the system's locale, passes no exception record or error index,
// and marks a put's value as the one named argument.
void ExpectCallConventions(const RecordingServer& server) {
  int lookups = 0;
  int invokes = 0;
  for (const RecordedCall& call : server.Calls()) {
    if (call.kind == CallKind::GetIDsOfNames) {
      ++lookups;
      EXPECT_TRUE(call.riid == IID_NULL) << call.line;
      EXPECT_EQ(call.lcid, LCID{0x0400}) << call.line;
      EXPECT_EQ(call.names.size(), 1u) << call.line;
    } else if (call.kind == CallKind::Invoke) {
      ++invokes;
      EXPECT_TRUE(call.riid == IID_NULL) << call.line;
      EXPECT_EQ(call.lcid, LCID{0x0800}) << call.line;
      EXPECT_FALSE(call.excepInfoGiven) << call.line;
      EXPECT_FALSE(call.argErrGiven) << call.line;
      const bool put = call.flags == DISPATCH_PROPERTYPUT;
      EXPECT_TRUE(put || call.flags == DISPATCH_PROPERTYGET || call.flags == DISPATCH_METHOD) << call.line;
      if (put) {
        EXPECT_THAT(call.namedDispids, ElementsAre(DISPID_PROPERTYPUT)) << call.line;
        EXPECT_FALSE(call.resultWanted) << call.line;
      } else {
        EXPECT_THAT(call.namedDispids, IsEmpty()) << call.line;
        EXPECT_EQ(call.resultWanted, call.member != "Quit") << call.line;
      }
    }
  }
  // Nothing is cached: every invoke looked its member up again.
  EXPECT_EQ(lookups, invokes);
}

TEST_F(ExcelLinkTest, OpenWorkbookStartsOneVisibleApplicationAndOpensWithAGet) {
  server.OnInvoke("Workbooks", "Open", [this](const RecordedCall&, VARIANT* result) {
    result->vt = VT_DISPATCH;
    result->pdispVal = server.NewObject("Workbook");
    return S_FALSE;  // a success code other than S_OK, to see where LastResult comes from
  });
  EXPECT_EQ(OpenWorkbook("C:\\x\\trains.xlsx"), S_FALSE);
  EXPECT_EQ(ExcelLink.LastResult, S_FALSE);
  EXPECT_THAT(Sequence(), ElementsAre("Create Application", "Invoke Application.Visible put() = I4:1",
                                      "Invoke Application.Workbooks get()",
                                      "Invoke Workbooks.Open get(BSTR:\"C:\\x\\trains.xlsx\")"));
  ExpectCallConventions(server);

  server.ClearLog();
  OpenWorkbook("C:\\x\\trains.xlsx");
  for (const std::string& line : Sequence()) EXPECT_NE(line, "Create Application");
}

TEST_F(ExcelLinkTest, PathsAndTextsCrossAsAnsiConvertedToUtf16) {
  Open();
  WriteCell("A2", "Z\xFCrich \x80 5");  // Windows-1252: u-umlaut and the euro sign
  EXPECT_THAT(Sequence(), ::testing::Contains("Invoke Range.Value put() = BSTR:\"Z\xC3\xBCrich \xE2\x82\xAC 5\""));
  // UTF-8, the program's code page: each character one UTF-16 character, nothing after.
  WriteCell("A3", "Łódź Θ 東京 🚄");
  EXPECT_THAT(Sequence(), ::testing::Contains("Invoke Range.Value put() = BSTR:\"Łódź Θ 東京 🚄\""));
  WriteCell("A4", "S\xE4lmere S\xC3\xA4lmere");  // both in one text
  EXPECT_THAT(Sequence(), ::testing::Contains("Invoke Range.Value put() = BSTR:\"Sälmere Sälmere\""));
}

struct SequenceCase {
  const char* name;
  std::function<HRESULT()> operation;
  std::vector<std::string> sequence;
};

void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.name; }

class OperationSequenceTest : public ExcelLinkTest, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(OperationSequenceTest, MakesExactlyTheCallsAndReleasesOfThePart) {
  Open();
  GetParam().operation();
  EXPECT_THAT(Sequence(), ElementsAreArray(GetParam().sequence));
  ExpectCallConventions(server);
  EXPECT_EQ(ExcelTally.FailedOperations, 0);
}

const std::vector<std::string> kChain = {"Invoke Workbook.Sheets get()", "Invoke Sheets.Item get(I4:1)",
                                         "Invoke Sheet.Range get(BSTR:\"C7\")"};

std::vector<std::string> Chain(std::vector<std::string> rest) {
  std::vector<std::string> lines = kChain;
  lines.insert(lines.end(), rest.begin(), rest.end());
  return lines;
}

std::vector<std::string> FontPuts(int colour, int bold) {
  return {"Invoke Range.Font get()",
          "Invoke Font.Name put() = BSTR:\"Arial\"",
          "Invoke Font.Size put() = I4:10",
          "Invoke Font.Color put() = I4:" + std::to_string(colour),
          "Invoke Font.Bold put() = I4:" + std::to_string(bold),
          "Invoke Font.Italic put() = I4:0",
          "Release Font",
          "Release Sheet",
          "Release Range",
          "Release Sheets"};
}

const std::vector<SequenceCase> kSequenceCases = {
    SequenceCase{"WriteCell", [] { return WriteCell("C7", "IC1"); },
                 Chain({"Invoke Range.Value put() = BSTR:\"IC1\"", "Invoke Range.HorizontalAlignment put() = I4:1",
                        "Release Range", "Release Sheet", "Release Sheets"})},
    SequenceCase{"WriteCellOfANumber", [] { return WriteCell("C7", "0012"); },
                 Chain({"Invoke Range.Value put() = BSTR:\"0012\"", "Invoke Range.HorizontalAlignment put() = I4:1",
                        "Release Range", "Release Sheet", "Release Sheets"})},
    SequenceCase{"FormatCellRedBold", [] { return FormatCell("C7", 255, true); }, Chain(FontPuts(255, 1))},
    SequenceCase{"FormatCellGreen", [] { return FormatCell("C7", 65280, true); }, Chain(FontPuts(65280, 1))},
    SequenceCase{"FormatCellNotBold", [] { return FormatCell("C7", 0, false); }, Chain(FontPuts(0, 0))},
    SequenceCase{"ReadCell", [] { return ReadCell("C7"); },
                 Chain({"Invoke Range.Value get()", "Release Range", "Release Sheet", "Release Sheets"})},
    SequenceCase{"SelectCellRowFirst",
                 [] { return SelectCell(1, 3); },
                 {"Invoke Workbook.Application get()", "Invoke Application2.Cells get(I4:1, I4:3)",
                  "Invoke Cell.Select method()", "Release Cell", "Release Application2"}},
    SequenceCase{"PutCell",
                 [] {
                   PutCell("03", 7, "IC1", false);
                   return S_OK;
                 },
                 {kChain[0],
                  kChain[1],
                  kChain[2],
                  "Invoke Range.Value put() = BSTR:\"IC1\"",
                  "Invoke Range.HorizontalAlignment put() = I4:1",
                  "Release Range",
                  "Release Sheet",
                  "Release Sheets",
                  kChain[0],
                  kChain[1],
                  kChain[2],
                  "Invoke Range.Font get()",
                  "Invoke Font.Name put() = BSTR:\"Arial\"",
                  "Invoke Font.Size put() = I4:10",
                  "Invoke Font.Color put() = I4:0",
                  "Invoke Font.Bold put() = I4:0",
                  "Invoke Font.Italic put() = I4:0",
                  "Release Font",
                  "Release Sheet",
                  "Release Range",
                  "Release Sheets",
                  "Invoke Workbook.Application get()",
                  "Invoke Application2.Cells get(I4:7, I4:3)",
                  "Invoke Cell.Select method()",
                  "Release Cell",
                  "Release Application2"}},
    SequenceCase{"QuitExcel",
                 [] { return QuitExcel(); },
                 {"Invoke Application.Quit method()", "Release Workbook", "Release Workbooks", "Release Application"}}};

std::string CaseName(const ::testing::TestParamInfo<SequenceCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Operations, OperationSequenceTest, ::testing::ValuesIn(kSequenceCases), CaseName);

// Reached as an application in another process is, through a call thread, the
// server sees the same calls and releases.
class CallThreadSequenceTest : public OperationSequenceTest {};

TEST_P(CallThreadSequenceTest, MakesTheSameCallsAndReleasesThroughACallThread) {
  OpenThroughACallThread();
  GetParam().operation();
  EXPECT_THAT(Sequence(), ElementsAreArray(GetParam().sequence));
  ExpectCallConventions(server);
  EXPECT_EQ(ExcelTally.FailedOperations, 0);
  EXPECT_EQ(ExcelTally.UnansweredCalls, 0);
}

INSTANTIATE_TEST_SUITE_P(Operations, CallThreadSequenceTest, ::testing::ValuesIn(kSequenceCases), CaseName);

TEST_F(ExcelLinkTest, OperationsReturnTheResultOfTheirLastStep) {
  Open();
  server.OnInvoke("Font", "Italic", [](const RecordedCall&, VARIANT*) { return HRESULT{7}; });
  server.OnInvoke("Range", "HorizontalAlignment", [](const RecordedCall&, VARIANT*) { return HRESULT{8}; });
  EXPECT_EQ(FormatCell("A1", 0, true), 7);
  EXPECT_EQ(WriteCell("A1", "x"), 8);
  EXPECT_EQ(ExcelLink.LastResult, 8);
}

TEST_F(ExcelLinkTest, WithoutTheClassNothingStartsAndEveryOperationRefuses) {
  platform::RevokeComClass(OLESTR("Excel.Application"));
  EXPECT_EQ(StartExcel(), E_FAIL);
  EXPECT_EQ(ExcelLink.LastResult, E_FAIL);  // ShowExcel's, not the class lookup's
  EXPECT_EQ(ExcelLink.ExcelApp, nullptr);
  EXPECT_EQ(OpenWorkbook("C:\\x\\trains.xlsx"), E_FAIL);
  CoUninitialize();
  CoUninitialize();

  ExcelLink.LastResult = 0x1234;
  std::strcpy(CellText, "kept");
  EXPECT_EQ(ReadCell("A1"), E_FAIL);
  EXPECT_EQ(WriteCell("A1", "x"), E_FAIL);
  EXPECT_EQ(FormatCell("A1", 0, true), E_FAIL);
  EXPECT_EQ(SelectCell(1, 1), E_FAIL);
  EXPECT_EQ(QuitExcel(), E_FAIL);
  EXPECT_EQ(ShowExcel(), E_FAIL);
  EXPECT_EQ(ExcelLink.LastResult, 0x1234);
  EXPECT_STREQ(CellText, "kept");
  EXPECT_THAT(server.Calls(), IsEmpty());
  EXPECT_EQ(ExcelTally.FailedOperations, 5);  // the cell operations and QuitExcel
}

TEST_F(ExcelLinkTest, AClassWithoutALocalServerGivesNoApplication) {
  server.Register(OLESTR("Excel.Application"), kTestExcelClsid, CLSCTX_INPROC_SERVER, "Application");
  EXPECT_EQ(StartExcel(), E_FAIL);
  EXPECT_EQ(ExcelLink.ExcelApp, nullptr);
  EXPECT_EQ(server.CreatedObjects(), 0);
  CoUninitialize();
}

TEST_F(ExcelLinkTest, AFailedOpenLeavesNoWorkbookAndTheCellOperationsRefuse) {
  server.FailInvoke("Workbooks", "Open", DISP_E_EXCEPTION);
  EXPECT_EQ(OpenWorkbook("C:\\x\\trains.xlsx"), DISP_E_EXCEPTION);
  EXPECT_NE(ExcelLink.ExcelBooks, nullptr);
  EXPECT_EQ(ExcelLink.ExcelBook, nullptr);
  server.ClearLog();
  EXPECT_EQ(WriteCell("A1", "x"), E_FAIL);
  EXPECT_EQ(SelectCell(1, 1), E_FAIL);
  EXPECT_THAT(server.Calls(), IsEmpty());
  EXPECT_EQ(QuitExcel(), S_OK);
  EXPECT_THAT(Sequence(), ElementsAre("Invoke Application.Quit method()", "Release Workbooks", "Release Application"));
  CoUninitialize();
}

TEST_F(ExcelLinkTest, AFailingQuitStillReleasesAndEmptiesTheLink) {
  Open();
  server.FailInvoke("Application", "Quit", RPC_E_DISCONNECTED);
  EXPECT_EQ(QuitExcel(), RPC_E_DISCONNECTED);
  EXPECT_EQ(ExcelLink.LastResult, RPC_E_DISCONNECTED);
  EXPECT_EQ(ExcelLink.ExcelApp, nullptr);
  EXPECT_EQ(ExcelLink.ExcelBooks, nullptr);
  EXPECT_EQ(ExcelLink.ExcelBook, nullptr);
  EXPECT_EQ(server.LiveObjects(), 0);
  EXPECT_EQ(ExcelTally.FailedOperations, 1);
  CoUninitialize();
}

TEST_F(ExcelLinkTest, SelectCellLeavesLastResultAsItWasEvenWhenItFails) {
  Open();
  ExcelLink.LastResult = 0x55;
  EXPECT_EQ(SelectCell(4, 2), 0x55);
  EXPECT_EQ(ExcelTally.FailedOperations, 0);
  server.FailInvoke("Cell", "Select", DISP_E_EXCEPTION);
  EXPECT_EQ(SelectCell(4, 2), 0x55);
  EXPECT_EQ(ExcelLink.LastResult, 0x55);
  EXPECT_EQ(ExcelTally.FailedOperations, 1);
}

TEST_F(ExcelLinkTest, ARejectedRangeLeavesTheLaterStepsWithoutAnObject) {
  Open();
  server.FailInvoke("Sheet", "Range", DISP_E_EXCEPTION);
  const std::vector<std::function<HRESULT()>> operations = {
      [] { return ReadCell("A1"); }, [] { return FormatCell("A1", 0, true); }, [] { return WriteCell("A1", "x"); }};
  for (const auto& operation : operations) {
    server.ClearLog();
    EXPECT_EQ(operation(), E_FAIL);
    EXPECT_EQ(ExcelLink.LastResult, E_FAIL);
    EXPECT_THAT(Sequence(), ElementsAre("Invoke Workbook.Sheets get()", "Invoke Sheets.Item get(I4:1)",
                                        "Invoke Sheet.Range get(BSTR:\"A1\")", "Release Sheet", "Release Sheets"));
  }
  EXPECT_EQ(ExcelTally.FailedOperations, 3);
}

TEST_F(ExcelLinkTest, AnUnknownMemberIsNotInvokedAndTheOperationGoesOn) {
  Open();
  server.FailLookup("Range", "Value", DISP_E_UNKNOWNNAME);
  EXPECT_EQ(WriteCell("A1", "x"), S_OK);  // the alignment put that follows succeeded
  for (const std::string& line : Sequence()) EXPECT_EQ(line.find("Range.Value"), std::string::npos) << line;
  EXPECT_EQ(ExcelTally.FailedOperations, 1);
}

using InvokeByNameTest = kxtest::ProcessStateTest;

TEST_F(InvokeByNameTest, RefusesWithoutAnObjectAndPassesArgumentsInTheOrderGiven) {
  EXPECT_EQ(InvokeByName(DISPATCH_METHOD, nullptr, nullptr, OLESTR("Quit"), 0, nullptr), E_FAIL);

  RecordingServer server;
  IDispatch* object = server.NewObject("Object");
  VARIANT arguments[3];
  for (int i = 0; i < 3; ++i) {
    VariantInit(&arguments[i]);
    arguments[i].vt = VT_I4;
    arguments[i].lVal = i + 1;
  }
  VARIANT result;
  VariantInit(&result);
  EXPECT_EQ(InvokeByName(DISPATCH_PROPERTYGET, &result, object, OLESTR("Many"), 3, arguments), S_OK);
  // Slot order is the order given; the member receives them last first.
  EXPECT_THAT(server.LogWithoutLookups(), ElementsAre("Invoke Object.Many get(I4:3, I4:2, I4:1)"));
  object->Release();
}

struct ValueCase {
  const char* name;
  std::function<void(VARIANT*)> value;
  std::string text;
};

void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }

class ReadCellValueTest : public ExcelLinkTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(ReadCellValueTest, LeavesTheCellsTextInCellText) {
  Open();
  std::strcpy(CellText, "previous");
  server.OnInvoke("Range", "Value", [this](const RecordedCall&, VARIANT* result) {
    GetParam().value(result);
    if (result->vt == VT_DISPATCH) result->pdispVal = server.NewObject("Other");
    return S_OK;
  });
  EXPECT_EQ(ReadCell("A1"), S_OK);
  EXPECT_EQ(std::string(CellText), GetParam().text);
}

std::string Repeated(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

void Bstr(VARIANT* v, const std::basic_string<OLECHAR>& text) {
  v->vt = VT_BSTR;
  v->bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Values, ReadCellValueTest,
    ::testing::Values(
        ValueCase{"Text", [](VARIANT* v) { Bstr(v, OLESTR("R12")); }, "R12"}, ValueCase{"Empty", [](VARIANT*) {}, ""},
        ValueCase{"EmptyText", [](VARIANT* v) { Bstr(v, OLESTR("")); }, ""},
        // In the program's code page, UTF-8.
        ValueCase{"Ansi", [](VARIANT* v) { Bstr(v, OLESTR("Z\u00FCrich \u20AC")); }, "Z\xC3\xBCrich \xE2\x82\xAC"},
        ValueCase{"Scripts", [](VARIANT* v) { Bstr(v, OLESTR("Łódź Θεσσαλονίκη 東京 🚄")); }, "Łódź Θεσσαλονίκη 東京 🚄"},
        ValueCase{"LoneSurrogate",
                  [](VARIANT* v) {
                    Bstr(v, std::basic_string<OLECHAR>{'a', OLECHAR(0xD800), 'b'});
                  },
                  "a\xEF\xBF\xBD"
                  "b"},
        ValueCase{"TwoByteCharactersCutWhole",
                  [](VARIANT* v) { Bstr(v, std::basic_string<OLECHAR>(128, OLECHAR(0x00E9))); },
                  Repeated("\xC3\xA9", 127)},
        ValueCase{"ThreeByteCharactersThatFill",
                  [](VARIANT* v) { Bstr(v, std::basic_string<OLECHAR>(85, OLECHAR(0x65E5))); },
                  Repeated("\xE6\x97\xA5", 85)},
        ValueCase{"ThreeByteCharactersCutWhole",
                  [](VARIANT* v) { Bstr(v, OLESTR("a") + std::basic_string<OLECHAR>(85, OLECHAR(0x65E5))); },
                  "a" + Repeated("\xE6\x97\xA5", 84)},
        ValueCase{"Integer",
                  [](VARIANT* v) {
                    v->vt = VT_I4;
                    v->lVal = -42;
                  },
                  "-42"},
        ValueCase{"Double",
                  [](VARIANT* v) {
                    v->vt = VT_R8;
                    v->dblVal = 1.5;
                  },
                  "1.5"},
        ValueCase{"Truth",
                  [](VARIANT* v) {
                    v->vt = VT_BOOL;
                    v->boolVal = VARIANT_TRUE;
                  },
                  "True"},
        ValueCase{"Error",
                  [](VARIANT* v) {
                    v->vt = VT_ERROR;
                    v->scode = 0x800A07E7;
                  },
                  ""},
        ValueCase{"Null", [](VARIANT* v) { v->vt = VT_NULL; }, ""},
        ValueCase{"Object", [](VARIANT* v) { v->vt = VT_DISPATCH; }, ""},
        ValueCase{"Text255", [](VARIANT* v) { Bstr(v, std::basic_string<OLECHAR>(255, 'a')); }, std::string(255, 'a')},
        ValueCase{"Text300CutTo255", [](VARIANT* v) { Bstr(v, std::basic_string<OLECHAR>(300, 'b')); },
                  std::string(255, 'b')},
        ValueCase{"CutBeforeASurrogatePair",
                  [](VARIANT* v) { Bstr(v, std::basic_string<OLECHAR>(254, 'c') + OLESTR("\U0001F682")); },
                  std::string(254, 'c')}),
    [](const ::testing::TestParamInfo<ValueCase>& info) { return std::string(info.param.name); });

TEST_F(ExcelLinkTest, AfterQuitReadCellRefusesAndCellTextKeepsTheLastRead) {
  Open();
  server.ReturnBstr("Range", "Value", OLESTR("R12"));
  ReadCell("A1");
  QuitExcel();
  CoUninitialize();
  server.ClearLog();
  EXPECT_EQ(ReadCell("A1"), E_FAIL);
  EXPECT_STREQ(CellText, "R12");
  EXPECT_THAT(server.Calls(), IsEmpty());
}

}  // namespace
}  // namespace kxtest
