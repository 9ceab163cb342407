// One running spreadsheet application: its open workbooks and its lifetime.
// Every Automation object of the application holds a count on it, so the model
// lives until the last of them is released. After Quit the application has
// ended: its objects can still be counted and queried for their interfaces,
// as a proxy can, but answer every Automation call RPC_E_DISCONNECTED.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/com/HResult.h"
#include "platform/spreadsheet/Workbook.h"

namespace platform::spreadsheet {

class ApplicationObject;

class SpreadsheetApplication {
 public:
  static SpreadsheetApplication* Start();  // holds one count, the caller's
  void AddRef() { ++references_; }
  void Release() {
    if (--references_ == 0) End();
  }

  bool Ended() const { return ended_; }
  bool visible = false;

  // Opens the workbook file at the POSIX path and makes it the active one; a
  // workbook already open from that file is made active again, not reread.
  // On failure nothing is opened.
  HRESULT Open(const std::string& path, Workbook*& workbook);
  std::size_t WorkbookCount() const { return workbooks_.size(); }
  Workbook* ActiveWorkbook() { return active_; }
  // The active sheet of the active workbook; nullptr while none is open.
  Worksheet* ActiveSheet();

  // Saves every workbook changed since it was opened, then ends. The first
  // failing save's result is returned; the application ends all the same.
  HRESULT Quit();

  // The application object that answers Workbook.Application, while one exists.
  ApplicationObject* applicationObject = nullptr;

 private:
  SpreadsheetApplication() = default;
  ~SpreadsheetApplication() = default;
  void End();  // deletes the application, out of the way of the counting

  unsigned long references_ = 1;
  bool ended_ = false;
  std::vector<std::unique_ptr<Workbook>> workbooks_;
  Workbook* active_ = nullptr;
};

}  // namespace platform::spreadsheet
