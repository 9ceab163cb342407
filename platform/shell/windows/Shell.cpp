#include "platform/shell/Shell.h"

#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/win32/Renderer.h"

namespace platform {
namespace {

// The folder as the system's browser gives it back: the full path of a folder
// that exists, without a trailing separator but at a drive's root ("C:\");
// empty when the answer names none.
std::string OfferedFolder(const std::string& answer) {
  char full[MAX_PATH];
  const DWORD length = answer.empty() ? 0 : GetFullPathNameA(answer.c_str(), sizeof full, full, nullptr);
  if (length == 0 || length >= sizeof full) return "";
  std::string folder(full, length);
  while (folder.size() > 3 && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  const DWORD attributes = GetFileAttributesA(folder.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return "";
  return folder;
}

// The folder's item list, as the shell parses its path.
PIDLIST_ABSOLUTE ItemOf(const std::string& folder) {
  wchar_t name[MAX_PATH];
  if (MultiByteToWideChar(CP_ACP, 0, folder.c_str(), -1, name, MAX_PATH) == 0) return nullptr;
  PIDLIST_ABSOLUTE item = nullptr;
  if (FAILED(SHParseDisplayName(name, nullptr, &item, 0, nullptr))) return nullptr;
  return item;
}

}  // namespace

PIDLIST_ABSOLUTE BrowseForFolderA(LPBROWSEINFOA lpbi) {
  Renderer* renderer = FindRenderer();
  if (renderer == nullptr) return (SHBrowseForFolderA)(lpbi);
  if (lpbi == nullptr) return nullptr;
  if (lpbi->pidlRoot != nullptr || lpbi->lpfn != nullptr) {
    std::fprintf(stderr, "SHBrowseForFolderA: a root item and a callback are not supported\n");
    std::abort();
  }
  const std::optional<std::string> answer =
      renderer->BrowseForFolder(lpbi->hwndOwner, lpbi->lpszTitle ? lpbi->lpszTitle : "", lpbi->ulFlags);
  if (!answer) return nullptr;
  const std::string folder = OfferedFolder(*answer);
  PIDLIST_ABSOLUTE item = folder.empty() ? nullptr : ItemOf(folder);
  if (item == nullptr) {
    std::fprintf(stderr, "the folder browser does not offer \"%s\": there is no such folder\n", answer->c_str());
    return nullptr;
  }
  if (lpbi->pszDisplayName != nullptr) {
    SHFILEINFOA info = {};
    SHGetFileInfoA(reinterpret_cast<LPCSTR>(item), 0, &info, sizeof info,
                   SHGFI_PIDL | SHGFI_DISPLAYNAME | SHGFI_SYSICONINDEX);
    lstrcpynA(lpbi->pszDisplayName, info.szDisplayName, MAX_PATH);
    lpbi->iImage = info.iIcon;
  }
  return item;
}

}  // namespace platform
