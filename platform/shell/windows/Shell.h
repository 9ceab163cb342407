// The shell's folder browser and the OLE initialisation it needs: Windows'
// own (shell32, ole32), but for the browser that the program calls.
//
// Differs from Windows: SHBrowseForFolderA, as the program sees it, is ours.
// Where a renderer stands in for the display (platform/win32/Renderer.h: the
// batch mode's scripted user), it answers, as it does on Linux, and no
// browser window is made: its folder becomes the item list that the system's
// browser gives for it (the full path, without a trailing separator but at a
// drive's root), which SHGetPathFromIDListA reads and CoTaskMemFree frees as
// any other; pszDisplayName and iImage, where asked for, get its name and
// icon as the shell gives them. The browser offers only folders that exist:
// for any other answer it gives no item, as for a cancel, and says so on
// standard error. A root item or a callback is not supported there and aborts
// with a message. Without a renderer, the system's browser runs as it was
// asked.
#pragma once

#include <windows.h>
// After windows.h, which they need.
#include <ole2.h>
#include <shlobj.h>

namespace platform {

// SHBrowseForFolderA answered by the renderer in use, else the system's.
PIDLIST_ABSOLUTE BrowseForFolderA(LPBROWSEINFOA lpbi);

}  // namespace platform

// The program's calls go to the renderer first; (SHBrowseForFolderA)(lpbi)
// is still the system's own.
#define SHBrowseForFolderA(lpbi) platform::BrowseForFolderA(lpbi)
