/*
 * Answers the two members of a late-bound collection. Count is read straight from the application;
 * Open turns its argument into a native path, has the application open it and wraps the workbook
 * in an object. Instances come from a pool: Create attaches the application, and Recycle detaches
 * it before giving the instance back.
 */
#include "platform/spreadsheet/WorkbooksObject.h"

#include <string>

#include "platform/spreadsheet/NativePath.h"
#include "platform/spreadsheet/WorkbookObject.h"
#include "platform/win32/CodePage.h"

namespace platform::spreadsheet {
namespace {

// The program names files by Windows paths in its ANSI code page.
std::string NativePathOf(std::basic_string_view<OLECHAR> windowsPath) {
  int length = static_cast<int>(windowsPath.size());
  // This first call only measures. The length is given explicitly, so no terminating NUL is
  // counted, and an empty path ends as an empty string.
  int size = WideCharToMultiByte(CP_ACP, 0, windowsPath.data(), length, nullptr, 0, nullptr, nullptr);
  std::string ansi(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, 0, windowsPath.data(), length, ansi.data(), size, nullptr, nullptr);
  return NativePath(ansi);
}

}  // namespace

WorkbooksObject::WorkbooksObject() = default;

WorkbooksObject* WorkbooksObject::Create(SpreadsheetApplication* application) {
  WorkbooksObject* object = ObjectPool<WorkbooksObject>::Take();
  object->Attach(application);
  return object;
}

void WorkbooksObject::Recycle() {
  Detach();
  ObjectPool<WorkbooksObject>::Give(this);
}

HRESULT WorkbooksObject::Call(DISPID member, CallKind, Arguments arguments, VARIANT* result) {
  if (member == kCount) {
    ReturnLong(result, static_cast<LONG>(application_->WorkbookCount()));
    return S_OK;
  }
  std::basic_string<OLECHAR> owned;
  std::basic_string_view<OLECHAR> path;
  HRESULT converted = TextOf(arguments[0], owned, path);
  if (FAILED(converted)) return converted;
  Workbook* workbook;
  HRESULT opened = application_->Open(NativePathOf(path), workbook);
  if (FAILED(opened)) return opened;
  // Without a result pointer the workbook is still opened; only the wrapper is skipped, since no
  // caller would receive it.
  if (result) ReturnObject(result, WorkbookObject::Create(application_, *workbook));
  return S_OK;
}

}  // namespace platform::spreadsheet
