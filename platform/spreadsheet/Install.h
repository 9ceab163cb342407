// The spreadsheet application of this platform, served under "Excel.Application".
#pragma once

#include "platform/com/Guid.h"
#include "platform/com/HResult.h"

// Registers "Excel.Application" with the COM class registry for
// CLSCTX_LOCAL_SERVER. Each CoCreateInstance starts a new application, served
// inside the calling process. Calling it again re-registers the same class.
// On Windows its class is our own, kSpreadsheetApplicationClass, registered in
// the calling thread's apartment (see platform/com/ClassRegistry.h).
HRESULT InstallSpreadsheetApplication();

// The CLSID of our spreadsheet application: its own, never Excel's, so that it
// is never taken for Excel.
inline constexpr CLSID kSpreadsheetApplicationClass = {
    0x22d940fa, 0xea03, 0x4032, {0x9d, 0xef, 0xdc, 0xe2, 0x84, 0x80, 0x9b, 0x78}};
