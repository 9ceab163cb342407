#include "platform/shell/Shell.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/com/ComRuntime.h"
#include "platform/win32/Renderer.h"

namespace {

// An item list is a heap copy of the item's path, NUL-terminated.
const char* PathOf(PCIDLIST_ABSOLUTE pidl) { return reinterpret_cast<const char*>(pidl); }

void CopyBounded(LPSTR out, const char* text) {
  std::size_t n = std::strlen(text);
  if (n > MAX_PATH - 1) n = MAX_PATH - 1;
  std::memcpy(out, text, n);
  out[n] = '\0';
}

}  // namespace

HRESULT OleInitialize(LPVOID pvReserved) {
  if (pvReserved != nullptr) {
    std::fprintf(stderr, "OleInitialize: the reserved argument must be null\n");
    std::abort();
  }
  return CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
}

void OleUninitialize() { CoUninitialize(); }

PIDLIST_ABSOLUTE SHBrowseForFolderA(LPBROWSEINFOA lpbi) {
  if (lpbi == nullptr) return nullptr;
  if (lpbi->pidlRoot != nullptr || lpbi->lpfn != nullptr) {
    std::fprintf(stderr, "SHBrowseForFolderA: a root item and a callback are not supported\n");
    std::abort();
  }
  std::optional<std::string> path =
      platform::GetRenderer().BrowseForFolder(lpbi->hwndOwner, lpbi->lpszTitle ? lpbi->lpszTitle : "", lpbi->ulFlags);
  if (!path) return nullptr;
  if (lpbi->pszDisplayName != nullptr) {
    std::string name = *path;
    while (name.size() > 1 && (name.back() == '/' || name.back() == '\\')) name.pop_back();
    std::size_t slash = name.find_last_of("/\\");
    CopyBounded(lpbi->pszDisplayName, slash == std::string::npos ? name.c_str() : name.c_str() + slash + 1);
  }
  char* item = static_cast<char*>(std::malloc(path->size() + 1));
  if (item == nullptr) return nullptr;
  std::memcpy(item, path->c_str(), path->size() + 1);
  return reinterpret_cast<PIDLIST_ABSOLUTE>(item);
}

BOOL SHGetPathFromIDListA(PCIDLIST_ABSOLUTE pidl, LPSTR pszPath) {
  if (pszPath == nullptr) return FALSE;
  pszPath[0] = '\0';
  if (pidl == nullptr) return FALSE;
  const char* path = PathOf(pidl);
  std::size_t length = std::strlen(path);
  if (length == 0 || length > MAX_PATH - 1) return FALSE;
  std::memcpy(pszPath, path, length + 1);
  return TRUE;
}

void CoTaskMemFree(LPVOID pv) { std::free(pv); }
