#include "sheet/ExcelOperations.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/com/ClassRegistry.h"
#include "platform/win32/CodePage.h"
#include "sheet/AnswerDeadline.h"
#include "sheet/CellAddress.h"
#include "sheet/ExcelLink.h"
#include "sheet/ExcelTally.h"
#include "sheet/InvokeByName.h"
#include "state/FittingText.h"

namespace {

void SetI4(VARIANT& v, LONG value) {
  v.vt = VT_I4;
  v.lVal = value;
}

// An 8-bit ANSI text as a VT_BSTR. In UTF-8 a character may take several
// bytes, so a long text's units are counted before the string is made. No
// byte gives more than one unit, so a short one (every cell reference, most
// cell texts) is converted once, on the stack, and copied.
// Pays: see doc/performance.md (short texts on the stack).
void SetAnsiBstr(VARIANT& v, LPCSTR text, int length) {
  constexpr int ShortText = 64;
  BSTR bstr;
  if (length <= ShortText) {
    OLECHAR units[ShortText];
    const int count = length > 0 ? MultiByteToWideChar(CP_ACP, 0, text, length, units, ShortText) : 0;
    bstr = SysAllocStringLen(units, static_cast<UINT>(count));
  } else {
    const int units = MultiByteToWideChar(CP_ACP, 0, text, length, nullptr, 0);
    bstr = SysAllocStringLen(nullptr, static_cast<UINT>(units));
    if (bstr != nullptr && units > 0) MultiByteToWideChar(CP_ACP, 0, text, length, bstr, units);
  }
  v.vt = VT_BSTR;
  v.bstrVal = bstr;
}
void SetAnsiBstr(VARIANT& v, LPCSTR text) { SetAnsiBstr(v, text, static_cast<int>(std::strlen(text))); }

void ReleaseIfSet(IDispatch* object) {
  if (object != nullptr) object->Release();
}

// The steps of one operation: each result goes to LastResult unless the
// operation records nothing; an operation in which a step failed is counted
// in the tally, once (at its first failure), unless it is not tallied.
class Steps {
 public:
  enum Options { kRecordAndTally, kTallyOnly, kRecordOnly };
  explicit Steps(Options options = kRecordAndTally) : record_(options != kTallyOnly), tally_(options != kRecordOnly) {}
  Steps(const Steps&) = delete;
  Steps& operator=(const Steps&) = delete;

  void Record(HRESULT hr) {
    if (record_) ExcelLink.LastResult = hr;
    if (FAILED(hr)) MarkFailed();
  }
  // A get whose answer is to be an object: the reference it hands over, or
  // NULL (and the answer cleared) when it gave none.
  IDispatch* RecordObject(HRESULT hr, VARIANT& answer) {
    Record(hr);
    if (SUCCEEDED(hr) && answer.vt == VT_DISPATCH && answer.pdispVal != nullptr) return answer.pdispVal;
    if (SUCCEEDED(hr)) MarkFailed();
    VariantClear(&answer);
    return nullptr;
  }
  IDispatch* Get(IDispatch* object, LPCOLESTR member, int count = 0, const VARIANT* arguments = nullptr) {
    VARIANT answer;
    VariantInit(&answer);
    return RecordObject(InvokeByName(DISPATCH_PROPERTYGET, &answer, object, member, count, arguments), answer);
  }
  // The value is cleared once the put is done.
  void Put(IDispatch* object, LPCOLESTR member, VARIANT& value) {
    Record(InvokeByName(DISPATCH_PROPERTYPUT, nullptr, object, member, 1, &value));
    VariantClear(&value);
  }
  // A step failed, or the operation refused to start.
  void MarkFailed() {
    if (failed_) return;
    failed_ = true;
    if (tally_) ++ExcelTally.FailedOperations;
  }

 private:
  bool record_;
  bool tally_;
  bool failed_ = false;
};

bool WorkbookOpen() { return ExcelLink.ExcelApp != nullptr && ExcelLink.ExcelBook != nullptr; }

// The first sheet of the workbook's Sheets collection and the range of address on it.
struct CellChain {
  IDispatch* sheets;
  IDispatch* sheet;
  IDispatch* range;
};

CellChain WalkToCell(Steps& steps, LPCSTR address, int length) {
  CellChain chain{};
  chain.sheets = steps.Get(ExcelLink.ExcelBook, OLESTR("Sheets"));
  VARIANT first;
  SetI4(first, 1);
  chain.sheet = steps.Get(chain.sheets, OLESTR("Item"), 1, &first);
  VARIANT reference;
  SetAnsiBstr(reference, address, length);
  chain.range = steps.Get(chain.sheet, OLESTR("Range"), 1, &reference);
  VariantClear(&reference);
  return chain;
}
CellChain WalkToCell(Steps& steps, LPCSTR address) {
  return WalkToCell(steps, address, static_cast<int>(std::strlen(address)));
}

// A UTF-16 text into CellText in the ANSI code page; one longer than the 255
// bytes it holds is cut at the last whole character that fits.
void CopyToCellText(LPCOLESTR text, UINT length) {
  const int units = static_cast<int>(length);
  int bytes =
      units > 0 ? WideCharToMultiByte(CP_ACP, 0, text, units, CellText, CellTextWidth - 1, nullptr, nullptr) : 0;
  if (units > 0 && bytes == 0) {
    std::string whole(
        static_cast<std::size_t>(WideCharToMultiByte(CP_ACP, 0, text, units, nullptr, 0, nullptr, nullptr)), '\0');
    if (!whole.empty()) WideCharToMultiByte(CP_ACP, 0, text, units, whole.data(), int(whole.size()), nullptr, nullptr);
    bytes = static_cast<int>(FittingLength(whole.c_str(), whole.size(), CellTextWidth));
    std::memcpy(CellText, whole.data(), static_cast<std::size_t>(bytes));
  }
  CellText[bytes] = '\0';
}

// Text as it is; numbers and truth values as their text; anything else empty.
void CopyValueText(const VARIANT& value) {
  switch (value.vt) {
    case VT_BSTR:
      CopyToCellText(value.bstrVal != nullptr ? value.bstrVal : OLESTR(""), SysStringLen(value.bstrVal));
      return;
    case VT_I2:
    case VT_I4:
    case VT_R8:
    case VT_BOOL: {
      VARIANT text;
      VariantInit(&text);
      if (SUCCEEDED(VariantChangeType(&text, &value, VARIANT_ALPHABOOL, VT_BSTR))) {
        CopyToCellText(text.bstrVal != nullptr ? text.bstrVal : OLESTR(""), SysStringLen(text.bstrVal));
        VariantClear(&text);
        return;
      }
      break;
    }
    default:
      break;
  }
  CellText[0] = '\0';
}

// This process's own application is called directly; one in another process
// may never answer, so each of its calls is given a deadline.
HRESULT CreateApplication(REFCLSID classId, IDispatch** application) {
  if (!platform::ServesComClass(classId))
    return CreateWithAnswerDeadline(classId, static_cast<DWORD>(AnswerDeadlineSeconds()) * 1000, application);
  void* made = nullptr;
  const HRESULT result = CoCreateInstance(classId, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch, &made);
  *application = SUCCEEDED(result) ? static_cast<IDispatch*>(made) : nullptr;
  return result;
}

}  // namespace

HRESULT StartExcel() {
  ExcelLink.LastResult = 0;
  ExcelLink.ExcelApp = nullptr;
  ExcelLink.ExcelBooks = nullptr;
  ExcelLink.ExcelBook = nullptr;

  CoInitialize(nullptr);
  CLSID classId{};
  ExcelLink.LastResult = CLSIDFromProgID(OLESTR("Excel.Application"), &classId);
  if (SUCCEEDED(ExcelLink.LastResult)) {
    IDispatch* application = nullptr;
    ExcelLink.LastResult = CreateApplication(classId, &application);
    ExcelLink.ExcelApp = SUCCEEDED(ExcelLink.LastResult) ? application : nullptr;
  }
  ExcelLink.LastResult = ShowExcel();
  return ExcelLink.LastResult;
}

HRESULT ShowExcel() {
  if (ExcelLink.ExcelApp == nullptr) return E_FAIL;
  VARIANT visible;
  SetI4(visible, 1);
  ExcelLink.LastResult =
      InvokeByName(DISPATCH_PROPERTYPUT, nullptr, ExcelLink.ExcelApp, OLESTR("Visible"), 1, &visible);
  return ExcelLink.LastResult;
}

HRESULT OpenWorkbook(LPCSTR path) {
  if (ExcelLink.ExcelApp == nullptr) {
    ExcelLink.LastResult = StartExcel();
    if (FAILED(ExcelLink.LastResult)) return ExcelLink.LastResult;
  }
  // A failed open is told by ExcelBook staying empty, not by the tally.
  Steps steps(Steps::kRecordOnly);
  IDispatch* books = steps.Get(ExcelLink.ExcelApp, OLESTR("Workbooks"));
  // A second open on the same link replaces the references it held.
  ReleaseIfSet(ExcelLink.ExcelBooks);
  ExcelLink.ExcelBooks = books;
  VARIANT file;
  SetAnsiBstr(file, path);
  IDispatch* book = steps.Get(ExcelLink.ExcelBooks, OLESTR("Open"), 1, &file);
  VariantClear(&file);
  ReleaseIfSet(ExcelLink.ExcelBook);
  ExcelLink.ExcelBook = book;
  return ExcelLink.LastResult;
}

namespace {

// ReadCell of the address's length characters.
HRESULT ReadCellOf(LPCSTR address, int length) {
  Steps steps;
  if (!WorkbookOpen()) {
    steps.MarkFailed();
    return E_FAIL;
  }
  const CellChain chain = WalkToCell(steps, address, length);
  VARIANT value;
  VariantInit(&value);
  steps.Record(InvokeByName(DISPATCH_PROPERTYGET, &value, chain.range, OLESTR("Value"), 0, nullptr));
  CopyValueText(value);
  VariantClear(&value);
  ReleaseIfSet(chain.range);
  ReleaseIfSet(chain.sheet);
  ReleaseIfSet(chain.sheets);
  return ExcelLink.LastResult;
}

}  // namespace

// Pays: see doc/performance.md (cell operations compiled whole).
[[gnu::flatten]] HRESULT ReadCell(LPCSTR address) {
  return ReadCellOf(address, static_cast<int>(std::strlen(address)));
}
// The cross-check's read chain: CellAddress's text is not measured again.
[[gnu::flatten]] HRESULT ReadCell(const CString& address) { return ReadCellOf(address, address.GetLength()); }

namespace {

// The elements of a column's answer: an array of one column (rows by 1), or
// the one value of a one-cell range; the count of texts that the answer gave.
std::size_t CopyColumnTexts(const VARIANT& answer, std::vector<std::string>& texts) {
  if (answer.vt != (VT_ARRAY | VT_VARIANT)) {
    CopyValueText(answer);
    texts[0] = CellText;
    return 1;
  }
  SAFEARRAY* values = answer.parray;
  LONG low = 0, high = -1, firstColumn = 0, lastColumn = -1;
  if (SafeArrayGetDim(values) != 2 || FAILED(SafeArrayGetLBound(values, 1, &low)) ||
      FAILED(SafeArrayGetUBound(values, 1, &high)) || FAILED(SafeArrayGetLBound(values, 2, &firstColumn)) ||
      FAILED(SafeArrayGetUBound(values, 2, &lastColumn)) || firstColumn != lastColumn)
    return 0;
  void* data = nullptr;
  if (FAILED(SafeArrayAccessData(values, &data))) return 0;
  const VARIANT* elements = static_cast<const VARIANT*>(data);
  const std::size_t count = std::min(texts.size(), static_cast<std::size_t>(std::int64_t{high} - low + 1));
  for (std::size_t i = 0; i < count; ++i) {
    CopyValueText(elements[i]);
    texts[i] = CellText;
  }
  SafeArrayUnaccessData(values);
  return count;
}

}  // namespace

HRESULT ReadColumn(int column, int firstRow, int lastRow, std::vector<std::string>& texts) {
  texts.assign(static_cast<std::size_t>(std::max(lastRow - firstRow + 1, 0)), std::string());
  Steps steps;
  if (!WorkbookOpen() || texts.empty()) {
    steps.MarkFailed();
    return E_FAIL;
  }
  // The area's corners as the cell operations name cells; CellAddress and
  // CellText stay what the latest cell operation left.
  const CString keptAddress = CellAddress;
  MakeCellAddress(column, firstRow);
  std::string area(CellAddress);
  MakeCellAddress(column, lastRow);
  area += ':';
  area += static_cast<LPCSTR>(CellAddress);
  CellAddress = keptAddress;
  char kept[CellTextWidth];
  std::memcpy(kept, CellText, sizeof kept);
  const CellChain chain = WalkToCell(steps, area.c_str(), static_cast<int>(area.size()));
  VARIANT answer;
  VariantInit(&answer);
  steps.Record(InvokeByName(DISPATCH_PROPERTYGET, &answer, chain.range, OLESTR("Value"), 0, nullptr));
  // An answer of fewer values than rows leaves the rest empty, as a failed read does.
  if (SUCCEEDED(ExcelLink.LastResult) && CopyColumnTexts(answer, texts) < texts.size()) steps.MarkFailed();
  VariantClear(&answer);
  std::memcpy(CellText, kept, sizeof kept);
  ReleaseIfSet(chain.range);
  ReleaseIfSet(chain.sheet);
  ReleaseIfSet(chain.sheets);
  return ExcelLink.LastResult;
}

// Pays: see doc/performance.md (cell operations compiled whole).
[[gnu::flatten]] HRESULT FormatCell(LPCSTR address, LONG colour, bool bold) {
  Steps steps;
  if (!WorkbookOpen()) {
    steps.MarkFailed();
    return E_FAIL;
  }
  const CellChain chain = WalkToCell(steps, address);
  IDispatch* font = steps.Get(chain.range, OLESTR("Font"));
  VARIANT value;
  SetAnsiBstr(value, "Arial");
  steps.Put(font, OLESTR("Name"), value);
  SetI4(value, 10);
  steps.Put(font, OLESTR("Size"), value);
  SetI4(value, colour);
  steps.Put(font, OLESTR("Color"), value);
  SetI4(value, bold ? 1 : 0);
  steps.Put(font, OLESTR("Bold"), value);
  SetI4(value, 0);
  steps.Put(font, OLESTR("Italic"), value);
  ReleaseIfSet(font);
  ReleaseIfSet(chain.sheet);
  ReleaseIfSet(chain.range);
  ReleaseIfSet(chain.sheets);
  return ExcelLink.LastResult;
}

// Pays: see doc/performance.md (cell operations compiled whole).
[[gnu::flatten]] HRESULT WriteCell(LPCSTR address, LPCSTR text) {
  Steps steps;
  if (!WorkbookOpen()) {
    steps.MarkFailed();
    return E_FAIL;
  }
  const CellChain chain = WalkToCell(steps, address);
  VARIANT value;
  SetAnsiBstr(value, text);
  steps.Put(chain.range, OLESTR("Value"), value);
  if (SUCCEEDED(ExcelLink.LastResult)) ++ExcelTally.CellsWritten;
  SetI4(value, 1);
  steps.Put(chain.range, OLESTR("HorizontalAlignment"), value);
  ReleaseIfSet(chain.range);
  ReleaseIfSet(chain.sheet);
  ReleaseIfSet(chain.sheets);
  return ExcelLink.LastResult;
}

HRESULT SelectCell(int row, int column) {
  Steps steps(Steps::kTallyOnly);
  if (!WorkbookOpen()) {
    steps.MarkFailed();
    return E_FAIL;
  }
  IDispatch* application = steps.Get(ExcelLink.ExcelBook, OLESTR("Application"));
  // Given last parameter first: Cells receives (row, column).
  VARIANT position[2];
  SetI4(position[0], column);
  SetI4(position[1], row);
  IDispatch* cell = steps.Get(application, OLESTR("Cells"), 2, position);
  VARIANT selected;
  VariantInit(&selected);
  steps.Record(InvokeByName(DISPATCH_METHOD, &selected, cell, OLESTR("Select"), 0, nullptr));
  VariantClear(&selected);
  ReleaseIfSet(cell);
  ReleaseIfSet(application);
  return ExcelLink.LastResult;
}

HRESULT QuitExcel() {
  Steps steps;
  if (ExcelLink.ExcelApp == nullptr) {
    steps.MarkFailed();
    return E_FAIL;
  }
  steps.Record(InvokeByName(DISPATCH_METHOD, nullptr, ExcelLink.ExcelApp, OLESTR("Quit"), 0, nullptr));
  ReleaseIfSet(ExcelLink.ExcelBook);
  ReleaseIfSet(ExcelLink.ExcelBooks);
  ReleaseIfSet(ExcelLink.ExcelApp);
  ExcelLink.ExcelBook = nullptr;
  ExcelLink.ExcelBooks = nullptr;
  ExcelLink.ExcelApp = nullptr;
  return ExcelLink.LastResult;
}
