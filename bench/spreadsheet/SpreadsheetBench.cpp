// The spreadsheet application under the program's load: the cross-check's
// ReadCell chain on a 10,000-row sheet, and a 10,001 x 9 workbook filled the
// way the convert command fills it and then saved by Quit.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/com/Com.h"
#include "platform/spreadsheet/Install.h"
#include "tests/support/LateBoundCall.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Variants.h"

namespace {

namespace fs = std::filesystem;

using kxtest::Get;
using kxtest::InvokeByName;
using kxtest::Long;
using kxtest::Text;

std::basic_string<OLECHAR> U16(const std::string& text) { return std::basic_string<OLECHAR>(text.begin(), text.end()); }

std::basic_string<OLECHAR> Address(int column, int row) {
  char text[16];
  std::snprintf(text, sizeof text, "%c%d", 'A' + column - 1, row);
  return U16(text);
}

// An application with a copy of the template open in a scratch folder.
class Session {
 public:
  Session() {
    CoInitialize(nullptr);
    InstallSpreadsheetApplication();
    const char* source = std::getenv("KESTRIX_SOURCE_DIR");
    fs::path repo = source ? fs::path(source) : fs::path(__FILE__).parent_path().parent_path().parent_path();
    fs::copy_file(repo / "res" / "Empty.xlsx", folder_.Path() / "trains.xlsx");
    CLSID clsid;
    CLSIDFromProgID(OLESTR("Excel.Application"), &clsid);
    CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch, reinterpret_cast<void**>(&app_));
    books_ = Get(app_, OLESTR("Workbooks"));
    VARIANT path = Text(U16((folder_.Path() / "trains.xlsx").string()));
    book_ = Get(books_, OLESTR("Open"), 1, &path);
    VariantClear(&path);
    if (!book_) std::abort();
  }
  ~Session() {
    Quit();
    CoUninitialize();
  }
  HRESULT Quit() {
    HRESULT hr = S_OK;
    if (app_) hr = InvokeByName(DISPATCH_METHOD, nullptr, app_, OLESTR("Quit"), 0, nullptr);
    for (IDispatch** held : {&book_, &books_, &app_}) {
      if (*held) (*held)->Release();
      *held = nullptr;
    }
    return hr;
  }

  void WriteCell(const std::basic_string<OLECHAR>& address, const std::basic_string<OLECHAR>& text) {
    kxtest::CellRange chain(book_, address.c_str());
    VARIANT value = Text(text), general = Long(1);
    InvokeByName(DISPATCH_PROPERTYPUT, nullptr, chain.range, OLESTR("Value"), 1, &value);
    VariantClear(&value);
    InvokeByName(DISPATCH_PROPERTYPUT, nullptr, chain.range, OLESTR("HorizontalAlignment"), 1, &general);
  }
  void FormatCell(const std::basic_string<OLECHAR>& address, LONG colour, bool bold) {
    kxtest::CellRange chain(book_, address.c_str());
    IDispatch* font = Get(chain.range, OLESTR("Font"));
    VARIANT name = Text(OLESTR("Arial")), size = Long(10), color = Long(colour), weight = Long(bold), italic = Long(0);
    InvokeByName(DISPATCH_PROPERTYPUT, nullptr, font, OLESTR("Name"), 1, &name);
    VariantClear(&name);
    InvokeByName(DISPATCH_PROPERTYPUT, nullptr, font, OLESTR("Size"), 1, &size);
    InvokeByName(DISPATCH_PROPERTYPUT, nullptr, font, OLESTR("Color"), 1, &color);
    InvokeByName(DISPATCH_PROPERTYPUT, nullptr, font, OLESTR("Bold"), 1, &weight);
    InvokeByName(DISPATCH_PROPERTYPUT, nullptr, font, OLESTR("Italic"), 1, &italic);
    font->Release();
  }
  void SelectCell(LONG row, LONG column) {
    IDispatch* app = Get(book_, OLESTR("Application"));
    VARIANT arguments[] = {Long(column), Long(row)};
    IDispatch* cell = Get(app, OLESTR("Cells"), 2, arguments);
    VARIANT ignored;
    VariantInit(&ignored);
    InvokeByName(DISPATCH_METHOD, &ignored, cell, OLESTR("Select"), 0, nullptr);
    VariantClear(&ignored);
    cell->Release();
    app->Release();
  }
  // One cell as the convert command puts it.
  void PutCell(int column, int row, const std::basic_string<OLECHAR>& text, bool bold) {
    std::basic_string<OLECHAR> address = Address(column, row);
    WriteCell(address, text);
    FormatCell(address, 0, bold);
    SelectCell(row, column);
  }

  IDispatch* book() const { return book_; }

 private:
  kxtest::TempFolder folder_{"kx-bench"};
  IDispatch* app_ = nullptr;
  IDispatch* books_ = nullptr;
  IDispatch* book_ = nullptr;
};

constexpr int kTrains = 10000;
constexpr int kColumns = 9;

std::basic_string<OLECHAR> Field(int row, int column) {
  char text[48];
  std::snprintf(text, sizeof text, "T%d-%d%s", row, column, column == 9 ? " some notes here" : "");
  return U16(text);
}

// The header row and 10,000 train rows, each cell put as the convert command puts it.
void Fill(Session& session) {
  for (int column = 1; column <= kColumns; ++column) session.PutCell(column, 1, OLESTR("Header"), true);
  for (int row = 2; row <= kTrains + 1; ++row)
    for (int column = 1; column <= kColumns; ++column) session.PutCell(column, row, Field(row, column), false);
}

void BM_ReadCellChain(benchmark::State& state) {
  Session session;
  for (int row = 2; row <= kTrains + 1; ++row) session.WriteCell(Address(3, row), Field(row, 3));
  std::vector<std::basic_string<OLECHAR>> addresses;
  for (int row = 2; row <= kTrains + 1; ++row) addresses.push_back(Address(3, row));
  std::size_t next = 0;
  for (auto _ : state) {
    // As ReadCell makes it: the chain, the value, its clearing, three releases.
    kxtest::CellRange chain(session.book(), addresses[next].c_str());
    VARIANT value;
    VariantInit(&value);
    InvokeByName(DISPATCH_PROPERTYGET, &value, chain.range, OLESTR("Value"), 0, nullptr);
    // Through a local: DoNotOptimize on a variant's union member is miscompiled
    // by g++ 12 with link-time optimisation (the member then reads as garbage).
    BSTR text = value.bstrVal;
    benchmark::DoNotOptimize(text);
    VariantClear(&value);
    next = next + 1 == addresses.size() ? 0 : next + 1;
  }
}
BENCHMARK(BM_ReadCellChain);

// Filling the 10,001 x 9 sheet cell by cell as the convert command does (not timed
// here), then the save that Quit makes.
void BM_SaveFilledWorkbook(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto session = std::make_unique<Session>();
    Fill(*session);
    state.ResumeTiming();
    if (FAILED(session->Quit())) state.SkipWithError("Quit failed to save");
    state.PauseTiming();
    session.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SaveFilledWorkbook)->Unit(benchmark::kMillisecond)->Iterations(3);

// The whole fill through the application's objects, for scale: 90,009 PutCell sequences.
void BM_FillWorkbook(benchmark::State& state) {
  for (auto _ : state) {
    auto session = std::make_unique<Session>();
    Fill(*session);
    state.PauseTiming();
    session.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FillWorkbook)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
