// Late-bound calls on the spreadsheet application's objects for tests, and a
// fixture that starts the application in a scratch folder holding the template.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/com/Com.h"
#include "tests/support/PlatformState.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Variants.h"

namespace kxtest {

// Looks name up and invokes it with the arguments in parameter order (first
// parameter first); a put takes its value as the one argument. The arguments
// are cleared afterwards. result may be nullptr.
HRESULT Call(IDispatch* object, std::basic_string_view<OLECHAR> name, WORD kind, std::vector<VARIANT> arguments = {},
             VARIANT* result = nullptr);

// An object property (get); nullptr, with a test failure, when the get fails.
IDispatch* GetObject(IDispatch* object, std::basic_string_view<OLECHAR> name, std::vector<VARIANT> arguments = {});
// A get whose result is a text; fails the test on another result.
std::basic_string<OLECHAR> GetText(IDispatch* object, std::basic_string_view<OLECHAR> name);
HRESULT Put(IDispatch* object, std::basic_string_view<OLECHAR> name, VARIANT value);

// A reference released at scope end.
class Ref {
 public:
  explicit Ref(IDispatch* object = nullptr) : object_(object) {}
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  ~Ref() { Reset(); }
  IDispatch* get() const { return object_; }
  operator IDispatch*() const { return object_; }
  IDispatch* operator->() const { return object_; }
  void Reset(IDispatch* object = nullptr) {
    if (object_) object_->Release();
    object_ = object;
  }

 private:
  IDispatch* object_;
};

std::basic_string<OLECHAR> U16(std::string_view ascii);

// The process-start state, COM initialised, "Excel.Application" installed, a
// scratch folder with a copy of the template as trains.xlsx, and one
// application started.
class SpreadsheetTest : public kxtest::PlatformStateTest {
  // First, so that folder_ below can take its path.
  TempFolder scratch_{"kx-sheet"};

 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts another application.
  IDispatch* StartApplication();
  // Workbooks.Open of path on the application; the workbook, or nullptr and the result in *result.
  IDispatch* Open(const std::filesystem::path& path, HRESULT* result = nullptr);
  // Sheets.Item(index) of a workbook.
  IDispatch* SheetOf(IDispatch* workbook, LONG index = 1);
  // Range(reference) of a sheet.
  IDispatch* RangeOf(IDispatch* sheet, std::basic_string_view<OLECHAR> reference);
  // Runs python with the reader script on a workbook; its output lines.
  std::vector<std::string> ReadWithOpenpyxl(const std::filesystem::path& workbook);

  const std::filesystem::path folder_ = scratch_.Path();
  const std::filesystem::path workbookPath_ = folder_ / "trains.xlsx";
  Ref application_;
};

}  // namespace kxtest
