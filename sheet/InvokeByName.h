// The one late-bound call: looks the member up by name on the object and
// invokes it. Used by the spreadsheet operations alone.
#pragma once

#include "platform/com/Com.h"

// kind: DISPATCH_METHOD, DISPATCH_PROPERTYGET or DISPATCH_PROPERTYPUT.
// result: receives the member's value (or NULL for none).
// arguments: count VARIANTs, placed in the call's argument array in the order
// given; Invoke reads that array last parameter first, so a member with several
// parameters is given them last parameter first. A put passes its value as the
// one named argument DISPID_PROPERTYPUT.
// E_FAIL without a call when object is NULL; the lookup's failure without an
// invoke when the name is unknown; else the result of Invoke. Neither records
// LastResult nor clears the arguments: the caller does both.
HRESULT InvokeByName(WORD kind, VARIANT* result, IDispatch* object, LPCOLESTR member, int count,
                     const VARIANT* arguments);
