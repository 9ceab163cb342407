// The spreadsheet application of this platform, served under "Excel.Application".
#pragma once

#include "platform/com/Guid.h"
#include "platform/com/HResult.h"

// Registers "Excel.Application" with the COM class registry for
// CLSCTX_LOCAL_SERVER. Each CoCreateInstance starts a new application, served
// inside the calling process. Calling it again re-registers the same class.
// On Windows, where "Excel.Application" is a class of the system (Excel is
// installed), nothing is registered and the result is S_FALSE: the program
// then drives that. Where it is not, the first call activates, on the calling
// thread and for the thread's life, an activation context of the program's
// that names our class "Excel.Application" (registration-free COM: nothing is
// written to the registry, and no other process sees it), then registers the
// class object in the thread's apartment (see platform/com/ClassRegistry.h).
// Which of the two holds is decided once, at the process's first call.
// Activation contexts are per thread: call it on the thread that starts the
// application.
HRESULT InstallSpreadsheetApplication();

// The CLSID of our spreadsheet application: its own, never Excel's, so that it
// is never taken for Excel.
inline constexpr CLSID kSpreadsheetApplicationClass = {
    0x22d940fa, 0xea03, 0x4032, {0x9d, 0xef, 0xdc, 0xe2, 0x84, 0x80, 0x9b, 0x78}};
