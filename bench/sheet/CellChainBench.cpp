// The hot path of the cross-check: MakeCellAddress and the ReadCell chain
// against the real spreadsheet application, and the cell puts of the export.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/spreadsheet/Install.h"
#include "sheet/CellAddress.h"
#include "sheet/ExcelLink.h"
#include "sheet/ExcelOperations.h"
#include "sheet/PutCell.h"
#include "tests/support/TempFolder.h"

namespace {

// Times building an address, reading a cell and putting one, each over a cycling row. The steps
// meet in globals: MakeCellAddress fills CellAddress, which must happen before ReadCell is given
// it, and the text read is taken from CellText. ExcelLink holds the application and workbook in
// use: OpenSheet sets up a real one for the length of a benchmark, while the last benchmark puts
// an EchoObject in its place.
void BM_MakeCellAddress(benchmark::State& state) {
  int row = 2;
  for (auto _ : state) {
    MakeCellAddress(3, row);
    benchmark::DoNotOptimize(static_cast<LPCSTR>(CellAddress));
    row = row == 10001 ? 2 : row + 1;
  }
}
BENCHMARK(BM_MakeCellAddress);

// A workbook with 1,000 names in column A, opened in the application.
class OpenSheet {
 public:
  OpenSheet() {
    std::filesystem::copy_file(std::filesystem::path(KESTRIX_SOURCE_DIR) / "res" / "Empty.xlsx",
                               folder_.Path() / "trains.xlsx");
    InstallSpreadsheetApplication();
    OpenWorkbook((folder_.Path() / "trains.xlsx").string().c_str());
    char name[16];
    // Rows 2 to 1001 get T00002 to T01001; BM_ReadCellChain wraps at 1001 too, so it reads only
    // filled cells.
    for (int row = 2; row <= 1001; ++row) {
      std::snprintf(name, sizeof name, "T%05d", row);
      MakeCellAddress(1, row);
      WriteCell(CellAddress, name);
    }
  }
  // The application quits before COM is shut down, and folder_, a member, is removed only after
  // this body has run.
  ~OpenSheet() {
    QuitExcel();
    CoUninitialize();
  }
  bool ok() const { return ExcelLink.ExcelBook != nullptr; }

 private:
  kxtest::TempFolder folder_{"kx-sheet-chain"};
};

void BM_ReadCellChain(benchmark::State& state) {
  OpenSheet sheet;
  // No return is needed: after SkipWithError the timed loop runs no iterations.
  if (!sheet.ok()) state.SkipWithError("no workbook");
  int row = 2;
  for (auto _ : state) {
    MakeCellAddress(1, row);
    ReadCell(CellAddress);
    benchmark::DoNotOptimize(CellText[0]);
    row = row == 1001 ? 2 : row + 1;
  }
}
BENCHMARK(BM_ReadCellChain);

void BM_PutCell(benchmark::State& state) {
  OpenSheet sheet;
  if (!sheet.ok()) state.SkipWithError("no workbook");
  int row = 2;
  for (auto _ : state) {
    PutCell("02", row, "Veloran Central", false);
    row = row == 10001 ? 2 : row + 1;
  }
}
BENCHMARK(BM_PutCell);

// The program's own share of a ReadCell chain: against an object that
// answers every lookup and get at once with itself and a short text.
class EchoObject : public IDispatch {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** ppv) override {
    *ppv = this;
    return S_OK;
  }
  // Fixed counts: the object lives on the benchmark's stack, so no Release may delete it, and
  // handing out this needs no AddRef.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  // The id is the name's first letter, so "Value" becomes 'V', which Invoke answers with text;
  // names with other initials lead back to this object.
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID, DISPID* id) override {
    *id = names[0][0];
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                                   UINT*) override {
    if (result == nullptr) return S_OK;
    if (id == 'V') {
      result->vt = VT_BSTR;
      // A new string for each get, since the receiver of a result variant frees it; that
      // allocation is part of the time measured.
      result->bstrVal = SysAllocString(OLESTR("T00123"));
    } else {
      result->vt = VT_DISPATCH;
      result->pdispVal = this;
    }
    return S_OK;
  }
};

void BM_ReadCellChainOwnShare(benchmark::State& state) {
  EchoObject echo;
  ExcelLink.ExcelApp = &echo;
  ExcelLink.ExcelBook = &echo;
  int row = 2;
  for (auto _ : state) {
    MakeCellAddress(1, row);
    ReadCell(CellAddress);
    benchmark::DoNotOptimize(CellText[0]);
    row = row == 1001 ? 2 : row + 1;
  }
  // Cleared before echo goes out of scope, or the global would keep pointing at a dead stack
  // object.
  ExcelLink = ExcelLinkRecord{};
}
BENCHMARK(BM_ReadCellChainOwnShare);

}  // namespace

BENCHMARK_MAIN();
