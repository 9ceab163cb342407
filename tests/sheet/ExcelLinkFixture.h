// A recording server registered as "Excel.Application" whose objects answer
// the gets of the spreadsheet object model with named child objects, and a
// link opened on it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/spreadsheet/Install.h"
#include "sheet/AnswerDeadline.h"
#include "sheet/ExcelLink.h"
#include "sheet/ExcelOperations.h"
#include "sheet/ExcelTally.h"
#include "tests/com/support/RecordingServer.h"
#include "tests/support/ProcessState.h"

namespace kxtest {

// The class that "Excel.Application" names where the program runs: our
// spreadsheet application's. The server takes its place, as registering a
// class replaces the one of the same CLSID (on Windows the program's
// activation context, not the test, says which CLSID the program identifier
// names).
inline constexpr CLSID kTestExcelClsid = kSpreadsheetApplicationClass;

// Installs our spreadsheet application, as start-up does, then registers the
// server in its place as "Excel.Application", its application object named
// "Application", and scripts the gets of the object model.
inline void RegisterAsExcel(RecordingServer& server) {
  InstallSpreadsheetApplication();
  server.Register(OLESTR("Excel.Application"), kTestExcelClsid, CLSCTX_LOCAL_SERVER, "Application");
  server.ReturnObject("Application", "Workbooks", "Workbooks");
  server.ReturnObject("Workbooks", "Open", "Workbook");
  server.ReturnObject("Workbook", "Sheets", "Sheets");
  server.ReturnObject("Sheets", "Item", "Sheet");
  server.ReturnObject("Sheet", "Range", "Range");
  server.ReturnObject("Range", "Font", "Font");
  server.ReturnObject("Workbook", "Application", "Application2");
  server.ReturnObject("Application2", "Cells", "Cell");
}

class ExcelLinkTest : public kxtest::ProcessStateTest {
 protected:
  void SetUp() override {
    ProcessStateTest::SetUp();
    RegisterAsExcel(server);
  }

  void TearDown() override {
    if (ExcelLink.ExcelApp != nullptr) {
      QuitExcel();
      CoUninitialize();
    }
    EXPECT_EQ(server.LiveObjects(), 0) << "an object reference was not released";
  }

  // Opens the link and clears the log of it.
  void Open() {
    ASSERT_GE(OpenWorkbook("C:\\x\\trains.xlsx"), 0);
    ASSERT_NE(ExcelLink.ExcelBook, nullptr);
    server.ClearLog();
    ExcelTally = ExcelTallyRecord{};
  }

  // The same, with the application reached as one in another process is,
  // through a call thread (AnswerDeadline.h).
  void OpenThroughACallThread() {
    ASSERT_GE(CoInitialize(nullptr), 0);  // StartExcel's
    IDispatch* application = nullptr;
    ASSERT_EQ(CreateWithAnswerDeadline(kTestExcelClsid, 60000, &application), S_OK);
    ExcelLink.ExcelApp = application;
    ASSERT_GE(OpenWorkbook("C:\\x\\trains.xlsx"), 0);
    ASSERT_NE(ExcelLink.ExcelBook, nullptr);
    server.ClearLog();
    ExcelTally = ExcelTallyRecord{};
  }

  // The log lines of the invokes and releases (lookups, AddRefs and QueryInterfaces left out).
  std::vector<std::string> Sequence() const {
    std::vector<std::string> lines;
    for (const RecordedCall& call : server.Calls())
      if (call.kind == CallKind::Invoke || call.kind == CallKind::Release || call.kind == CallKind::Create)
        lines.push_back(call.line);
    return lines;
  }

  RecordingServer server;
};

}  // namespace kxtest
