// The shell's folder browser and the OLE initialisation it needs: Windows'
// own (shell32, ole32).
#pragma once

#include <windows.h>
// After windows.h, which they need.
#include <ole2.h>
#include <shlobj.h>
