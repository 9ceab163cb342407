// The Windows shell's folder browser, and the OLE initialisation it needs.
// An item identifier list here is an opaque allocation holding a file-system
// path (an empty path stands for an item without one); free it with
// CoTaskMemFree.
#pragma once

#include "platform/win32/Types.h"

typedef struct _ITEMIDLIST ITEMIDLIST;
typedef ITEMIDLIST* LPITEMIDLIST;
typedef const ITEMIDLIST* LPCITEMIDLIST;
typedef ITEMIDLIST* PIDLIST_ABSOLUTE;
typedef const ITEMIDLIST* PCIDLIST_ABSOLUTE;

typedef int (*BFFCALLBACK)(HWND hwnd, UINT uMsg, LPARAM lParam, LPARAM lpData);

struct BROWSEINFOA {
  HWND hwndOwner;
  PCIDLIST_ABSOLUTE pidlRoot;
  LPSTR pszDisplayName;  // MAX_PATH characters, or null
  LPCSTR lpszTitle;
  UINT ulFlags;
  BFFCALLBACK lpfn;
  LPARAM lParam;
  int iImage;
};
typedef BROWSEINFOA* LPBROWSEINFOA;

#define BIF_RETURNONLYFSDIRS 0x00000001
#define BIF_EDITBOX 0x00000010
#define BIF_NEWDIALOGSTYLE 0x00000040
#define BIF_USENEWUI (BIF_NEWDIALOGSTYLE | BIF_EDITBOX)

// Initialises COM on the thread in the single-threaded apartment, as Windows
// does: S_OK (0) for the first initialisation, S_FALSE (1) for a nested one;
// OleUninitialize balances one. pvReserved must be null. (OLE's own services
// -- clipboard, drag and drop -- do not exist here.)
HRESULT OleInitialize(LPVOID pvReserved);
void OleUninitialize();

// Asks the renderer to run a folder browser with lpszTitle and ulFlags. The
// chosen item, or null when the user cancelled. A root item or a callback is
// not supported and aborts with a message. pszDisplayName, if given, receives
// the item's name (its last path element).
PIDLIST_ABSOLUTE SHBrowseForFolderA(LPBROWSEINFOA lpbi);
// Writes the item's path (pszPath has MAX_PATH characters). FALSE, with an
// empty text, for an item without a file-system path or one that does not fit.
BOOL SHGetPathFromIDListA(PCIDLIST_ABSOLUTE pidl, LPSTR pszPath);
void CoTaskMemFree(LPVOID pv);
