// The reset every fixture starts with: each process-wide record and hook,
// changed as a test could leave it, is back at its process-start value.
#include <algorithm>
#include <cstring>
#include <iterator>

#include <gtest/gtest.h>

#include "platform/com/ClassRegistry.h"
#include "platform/com/Com.h"
#include "platform/headless/ScriptedUser.h"
#include "platform/mfc/Afx.h"
#include "platform/win32/LastError.h"
#include "platform/win32/Renderer.h"
#include "platform/win32/Window.h"
#include "sheet/CellAddress.h"
#include "sheet/ConversionReport.h"
#include "sheet/CrossCheck.h"
#include "sheet/ExcelLink.h"
#include "sheet/ExcelTally.h"
#include "sheet/QuickCheck.h"
#include "state/AppState.h"
#include "tests/support/ProcessState.h"
#include "traindata/TrainTable.h"
#include "traindata/TrainsFile.h"

namespace {

constexpr CLSID kLeftClass = {0x5E7A0002, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}};

char* FailToAllocate(std::size_t) { return nullptr; }

template <class Record>
bool IsAllZero(const Record& record) {
  const Record zero{};
  return std::memcmp(&record, &zero, sizeof record) == 0;
}

using ProcessStateReset = kxtest::ProcessStateTest;

TEST_F(ProcessStateReset, BringsEveryRecordAndHookBack) {
  platform::ScriptedUser user;
  CWnd window;

  std::strcpy(AppState.SimulationFolder, "C:\\Sim");
  AppState.StatusIsError = 1;
  AppState.TrainsJsonText = new char[3]{'[', ']', '\0'};
  AppState.TrainsJsonLength = 2;
  AppState.ColumnCombos[8] = &window;
  AllocateTrainsBuffer = FailToAllocate;
  std::strcpy(TrainTable[TrainTableRows - 1].notes, "left over");
  TrainCount = 3;
  ExcelLink.LastResult = E_FAIL;
  std::strcpy(CellText, "x");
  MakeCellAddress(2, 7);
  ExcelTally.InvokeCalls = 5;
  ExcelTally.FailedOperations = 1;
  CrossCheckCounts.Wait.Found = 4;
  QuickCheckChosen = true;
  ConversionReport.Written = 1;
  std::strcpy(ConversionReport.Path, "C:\\Sim\\trains.xlsx");
  platform::SetRenderer(&user);
  platform::RegisterComClass(OLESTR("Kestrix.LeftOver"), kLeftClass, CLSCTX_LOCAL_SERVER, [](REFIID, void** ppv) {
    *ppv = nullptr;
    return E_FAIL;
  });
  ASSERT_EQ(CoInitialize(nullptr), S_OK);
  ASSERT_EQ(CoInitialize(nullptr), S_FALSE);
  SetLastError(ERROR_ACCESS_DENIED);
  ASSERT_NE(AfxGetApp(), nullptr);
  AfxGetApp()->m_pMainWnd = &window;
  AfxGetApp()->m_pszRegistryKey = "Key";
  HWND left = CreateWindowExA(0, "#32770", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  HWND leftChild = CreateWindowExA(0, "Static", "", WS_CHILD, 0, 0, 1, 1, left, nullptr, nullptr, nullptr);
  HWND owned = CreateWindowExA(0, "#32770", "", WS_POPUP, 0, 0, 1, 1, left, nullptr, nullptr, nullptr);
  ASSERT_NE(leftChild, nullptr);
  ASSERT_NE(owned, nullptr);

  kxtest::ResetProcessState();

  EXPECT_TRUE(IsAllZero(AppState));
  EXPECT_NE(AllocateTrainsBuffer, &FailToAllocate);
  char* buffer = AllocateTrainsBuffer(1);
  EXPECT_NE(buffer, nullptr);
  delete[] buffer;
  EXPECT_TRUE(std::all_of(std::begin(TrainTable), std::end(TrainTable), IsAllZero<TrainRow>));
  EXPECT_EQ(TrainCount, 0);
  EXPECT_TRUE(IsAllZero(ExcelLink));
  EXPECT_TRUE(std::all_of(std::begin(CellText), std::end(CellText), [](char c) { return c == '\0'; }));
  EXPECT_TRUE(CellAddress.IsEmpty());
  EXPECT_TRUE(IsAllZero(ExcelTally));
  EXPECT_TRUE(IsAllZero(CrossCheckCounts));
  EXPECT_FALSE(QuickCheckChosen);
  EXPECT_TRUE(IsAllZero(ConversionReport));
  CLSID clsid;
  EXPECT_EQ(CLSIDFromProgID(OLESTR("Kestrix.LeftOver"), &clsid), CO_E_CLASSSTRING);
  void* object = nullptr;
  EXPECT_EQ(CoCreateInstance(kLeftClass, nullptr, CLSCTX_ALL, IID_IDispatch, &object), CO_E_NOTINITIALIZED);
  EXPECT_EQ(CoInitialize(nullptr), S_OK);  // the first initialisation of the thread again
  CoUninitialize();
  EXPECT_EQ(GetLastError(), DWORD{ERROR_SUCCESS});
  EXPECT_EQ(AfxGetApp()->m_pMainWnd, nullptr);
  EXPECT_EQ(AfxGetApp()->m_pszRegistryKey, nullptr);
  EXPECT_FALSE(IsWindow(left));
  EXPECT_FALSE(IsWindow(leftChild));
  EXPECT_FALSE(IsWindow(owned));
  EXPECT_DEATH(platform::GetRenderer(), "no renderer");
}

}  // namespace
