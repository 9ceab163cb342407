#include "platform/win32/WindowObject.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "platform/win32/LastError.h"

namespace platform::detail {
namespace {

struct WindowTable {
  std::unordered_map<std::uintptr_t, std::unique_ptr<WindowObject>> windows;
  std::uintptr_t nextHandle = 0x1000;
};

// Deliberately never destroyed: windows may still exist while static objects
// of other files are torn down at process exit.
WindowTable& Table() {
  static WindowTable* table = new WindowTable;
  return *table;
}

}  // namespace

HWND AddWindowObject(std::unique_ptr<WindowObject> object) {
  WindowTable& table = Table();
  HWND hWnd = reinterpret_cast<HWND>(table.nextHandle++);
  object->handle = hWnd;
  table.windows.emplace(reinterpret_cast<std::uintptr_t>(hWnd), std::move(object));
  return hWnd;
}

void RemoveWindowObject(HWND hWnd) { Table().windows.erase(reinterpret_cast<std::uintptr_t>(hWnd)); }

bool HasWindowObject(HWND hWnd) { return Table().windows.count(reinterpret_cast<std::uintptr_t>(hWnd)) != 0; }

WindowObject* FindWindowObject(HWND hWnd) {
  auto& windows = Table().windows;
  auto it = windows.find(reinterpret_cast<std::uintptr_t>(hWnd));
  if (it == windows.end()) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  return it->second.get();
}

RECT ClientRect(const WindowObject& w) { return RECT{0, 0, w.rect.right - w.rect.left, w.rect.bottom - w.rect.top}; }

std::vector<HWND> TopLevelWindows() {
  std::vector<HWND> topLevel;
  for (const auto& [handle, window] : Table().windows)
    if (window->parent == nullptr) topLevel.push_back(window->handle);
  // Handles grow with every window made.
  std::sort(topLevel.begin(), topLevel.end(),
            [](HWND a, HWND b) { return reinterpret_cast<std::uintptr_t>(a) < reinterpret_cast<std::uintptr_t>(b); });
  return topLevel;
}

int CopyTextOut(const std::string& text, LPSTR buffer, std::size_t size) {
  if (buffer == nullptr || size == 0) return 0;
  std::size_t n = text.size() < size - 1 ? text.size() : size - 1;
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

}  // namespace platform::detail
