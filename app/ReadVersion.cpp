/*
 * Writes "?" to AppState.VersionText first and replaces it only when every step of reading the
 * version block succeeds, so each early return leaves a printable text.
 */
#include "app/ReadVersion.h"

#include <cstdio>
#include <new>

#include "platform/version/Version.h"
#include "state/AppState.h"

void ReadVersion() {
  std::snprintf(AppState.VersionText, sizeof AppState.VersionText, "%s", "?");

  char path[256];
  DWORD pathLength = GetModuleFileNameA(nullptr, path, sizeof path);
  if (pathLength == 0 || pathLength >= sizeof path) return;  // none, or cut short
  DWORD handle = 0;
  DWORD size = GetFileVersionInfoSizeA(path, &handle);
  if (size == 0) return;
  BYTE* block = new (std::nothrow) BYTE[size];
  if (block == nullptr) return;

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT fixedLength = 0;
  if (GetFileVersionInfoA(path, 0, size, block) &&
      VerQueryValueA(block, "\\", reinterpret_cast<LPVOID*>(&fixed), &fixedLength) && fixed != nullptr &&
      fixedLength >= sizeof(VS_FIXEDFILEINFO)) {
    // High words 1 and 3 with low word 2 give "1.2.3"; the fourth number is left out.
    std::snprintf(AppState.VersionText, sizeof AppState.VersionText, "%d.%d.%d", HIWORD(fixed->dwFileVersionMS),
                  LOWORD(fixed->dwFileVersionMS), HIWORD(fixed->dwFileVersionLS));
  }
  // Freed only now, because fixed points into block.
  delete[] block;
}
