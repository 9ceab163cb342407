// The run-time pieces every spreadsheet call goes through: BSTR arguments,
// variant copies and clears, and reference counting of handed-out objects.
#include <benchmark/benchmark.h>

#include "platform/com/Com.h"
#include "platform/com/DispatchObject.h"

namespace {

// Each benchmark hands DoNotOptimize a local copy of the variant's member: on
// the union member itself g++ 12 with link-time optimisation miscompiles it
// (the member then reads as garbage and is freed as such).

class Cell final : public platform::com::DispatchObject {
 public:
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID* id) override {
    *id = 1;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return S_OK;
  }
};

void BstrArgument(benchmark::State& state) {
  for (auto _ : state) {
    VARIANT argument;
    VariantInit(&argument);
    argument.vt = VT_BSTR;
    argument.bstrVal = SysAllocString(OLESTR("C1234"));
    BSTR text = argument.bstrVal;
    benchmark::DoNotOptimize(text);
    VariantClear(&argument);
  }
}
BENCHMARK(BstrArgument);

void CopyAndClearText(benchmark::State& state) {
  VARIANT source;
  VariantInit(&source);
  source.vt = VT_BSTR;
  source.bstrVal = SysAllocString(OLESTR("Kestrix train 1234"));
  for (auto _ : state) {
    VARIANT copy;
    VariantInit(&copy);
    VariantCopy(&copy, &source);
    BSTR text = copy.bstrVal;
    benchmark::DoNotOptimize(text);
    VariantClear(&copy);
  }
  VariantClear(&source);
}
BENCHMARK(CopyAndClearText);

// An object made, handed out in a result variant and released, as each step of a cell chain does.
void HandOutObject(benchmark::State& state) {
  for (auto _ : state) {
    VARIANT result;
    VariantInit(&result);
    result.vt = VT_DISPATCH;
    result.pdispVal = new Cell;
    IDispatch* object = result.pdispVal;
    benchmark::DoNotOptimize(object);
    VariantClear(&result);
  }
}
BENCHMARK(HandOutObject);

}  // namespace

BENCHMARK_MAIN();
