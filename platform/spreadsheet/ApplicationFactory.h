// The factory of our spreadsheet application's COM class: what serves each
// CoCreateInstance, in this process or in a server program.
#pragma once

#include "platform/com/Unknown.h"

// Starts a new spreadsheet application and returns its application object's
// riid interface in *ppv, holding the one reference; NULL with E_OUTOFMEMORY
// or E_NOINTERFACE on failure. No exception leaves it.
HRESULT StartSpreadsheetApplication(REFIID riid, void** ppv);
