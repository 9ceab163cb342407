// One late-bound call as an Automation client makes it: the member looked up
// by name in the user's locale, then invoked in the system's with the
// arguments as IDispatch::Invoke takes them (last parameter first); a put
// passes its value as the one DISPID_PROPERTYPUT argument. The arguments stay
// the caller's to clear.
#pragma once

#include "platform/com/Com.h"

namespace kxtest {

// E_FAIL on a null object; otherwise what the lookup or Invoke returned.
HRESULT InvokeByName(WORD kind, VARIANT* result, IDispatch* object, const OLECHAR* member, UINT count = 0,
                     VARIANT* arguments = nullptr);

// The object a property get returns; nullptr when the get fails or gives no object.
IDispatch* Get(IDispatch* object, const OLECHAR* member, UINT count = 0, VARIANT* arguments = nullptr);

// The three gets every cell operation of the program starts with:
// book.Sheets, Sheets.Item(1), Sheet.Range(address); each released at the end,
// last got first. A get that fails leaves its object and those after it null.
struct CellRange {
  CellRange(IDispatch* book, const OLECHAR* address);
  ~CellRange();
  CellRange(const CellRange&) = delete;
  CellRange& operator=(const CellRange&) = delete;
  IDispatch* sheets;
  IDispatch* sheet;
  IDispatch* range;
};

}  // namespace kxtest
