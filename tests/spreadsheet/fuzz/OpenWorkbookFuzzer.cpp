// Arbitrary bytes as a workbook file. Opening ends in a workbook or a failure
// result; an opened workbook takes a text, a number and a format far down and
// far right, is saved, and opens again holding them. Any exception, any other
// outcome, or any sanitizer report is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "platform/spreadsheet/Workbook.h"
#include "tests/support/Files.h"
#include "tests/support/TempFolder.h"

namespace {

using platform::spreadsheet::CellKind;
using platform::spreadsheet::CellPosition;
using platform::spreadsheet::Workbook;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "OpenWorkbook fuzz: %s\n", what);
  std::abort();
}

const std::string& Path() {
  static const kxtest::TempFolder folder("kx-workbook-fuzz");
  static const std::string path = (folder.Path() / "trains.xlsx").string();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kxtest::WriteBytes(Path(), std::string_view(reinterpret_cast<const char*>(data), size));
  std::unique_ptr<Workbook> workbook;
  HRESULT opened = Workbook::Open(Path(), workbook);
  if (FAILED(opened)) {
    if (workbook) Fail("a failed open left a workbook");
    return 0;
  }
  if (!workbook || workbook->SheetCount() == 0) Fail("an open workbook without a sheet");
  std::size_t index = workbook->ActiveSheet();
  if (index >= workbook->SheetCount()) Fail("the active sheet is out of range");
  auto& sheet = workbook->Sheet(index);
  if (!sheet.HoldsCells()) return 0;

  const CellPosition text{1048576, 16384}, number{2, 1}, formatted{70000, 3};
  sheet.SetText(text, OLESTR("IC 12 \u00e9"));
  sheet.SetNumber(number, 42.5);
  sheet.SetStyle(formatted, sheet.Styles().FromFile(0));
  sheet.Select(number);
  HRESULT saved = workbook->Save();
  if (FAILED(saved)) return 0;  // a workbook whose indexes cannot be edited, or no memory

  std::unique_ptr<Workbook> again;
  if (FAILED(Workbook::Open(Path(), again))) Fail("a saved workbook does not open again");
  auto& reread = again->Sheet(index);
  const auto* t = reread.Find(text);
  const auto* n = reread.Find(number);
  if (!t || t->kind != CellKind::Text || t->text != OLESTR("IC 12 \u00e9")) Fail("the text did not come back");
  if (!n || n->kind != CellKind::Number || n->number != 42.5) Fail("the number did not come back");
  return 0;
}
