// The process-wide renderer on Windows. None set, the system shows the
// dialogs and takes the user's input. One set (the batch mode's scripted
// user) stands in for the display: the framework asks it for input, and the
// system's folder browsers opened on the thread that set it are answered
// with its BrowseForFolder, acted out on the browser window itself.
#include <windows.h>
// After windows.h, which it needs.
#include <shlobj.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/win32/Renderer.h"

namespace platform {
namespace {

Renderer* g_renderer = nullptr;
HHOOK g_browserHook = nullptr;

constexpr UINT_PTR kAnswerTimer = 1;

BOOL CALLBACK FindTree(HWND child, LPARAM found) {
  char className[32];
  GetClassNameA(child, className, sizeof className);
  if (std::string(className) != "SysTreeView32") return TRUE;
  *reinterpret_cast<bool*>(found) = true;
  return FALSE;
}

// The folder browser is the dialog that holds a tree of folders.
bool IsFolderBrowser(HWND dialog) {
  bool found = false;
  EnumChildWindows(dialog, &FindTree, reinterpret_cast<LPARAM>(&found));
  return found;
}

// The title the program gave the browser: its first static text.
std::string TitleOf(HWND browser) {
  HWND title = FindWindowExA(browser, nullptr, "Static", nullptr);
  char text[MAX_PATH] = "";
  if (title != nullptr) GetWindowTextA(title, text, sizeof text);
  return text;
}

// An existing folder's full path, the form the browser selects; empty otherwise.
std::string FullFolderPath(const std::string& path) {
  char full[MAX_PATH];
  const DWORD length = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
  if (length == 0 || length >= sizeof full) return "";
  const DWORD attributes = GetFileAttributesA(full);
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return "";
  return full;
}

// The browser's answer while it is being acted out.
struct PendingAnswer {
  HWND browser = nullptr;
  std::string folder;      // full path; empty for a cancel
  ULONGLONG giveUpAt = 0;  // GetTickCount64
};
PendingAnswer g_pending;

// How often, and how long, the selection is tried: the browser fills its
// tree while it runs and may not hold the folder yet (seconds, on a busy
// machine under Wine).
constexpr UINT kTryInterval = 20;     // ms
constexpr ULONGLONG kTryFor = 60000;  // ms

// What the browser's edit field shows for a selected folder: its last name.
std::string LastName(const std::string& folder) {
  const std::size_t separator = folder.find_last_of("\\/");
  return separator == std::string::npos ? folder : folder.substr(separator + 1);
}

// What the browser's edit field shows: the selected folder's last name.
std::string Shown(HWND browser) {
  HWND edit = FindWindowExA(browser, nullptr, "Edit", nullptr);
  char shown[MAX_PATH] = "";
  if (edit != nullptr) GetWindowTextA(edit, shown, sizeof shown);
  return shown;
}

// Selects the folder and presses OK once the browser shows it selected.
void CALLBACK ActOutAnswer(HWND browser, UINT, UINT_PTR timer, DWORD) {
  PendingAnswer& pending = g_pending;
  if (browser != pending.browser || pending.folder.empty() || GetTickCount64() > pending.giveUpAt) {
    KillTimer(browser, timer);
    if (browser == pending.browser && !pending.folder.empty())
      std::fprintf(stderr, "the folder browser did not select \"%s\" (it shows \"%s\")\n", pending.folder.c_str(),
                   Shown(browser).c_str());
    SendMessageA(browser, WM_COMMAND, IDCANCEL, 0);
    return;
  }
  SendMessageA(browser, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(pending.folder.c_str()));
  const bool hasEdit = FindWindowExA(browser, nullptr, "Edit", nullptr) != nullptr;
  if (hasEdit && lstrcmpiA(Shown(browser).c_str(), LastName(pending.folder).c_str()) != 0) return;
  KillTimer(browser, timer);
  SendMessageA(browser, WM_COMMAND, IDOK, 0);
}

// Asks the renderer for the answer once the browser runs its own loop.
void CALLBACK AskRenderer(HWND browser, UINT, UINT_PTR timer, DWORD) {
  KillTimer(browser, timer);
  std::optional<std::string> answer;
  if (g_renderer != nullptr) answer = g_renderer->BrowseForFolder(GetWindow(browser, GW_OWNER), TitleOf(browser), 0);
  g_pending = PendingAnswer{browser, answer ? FullFolderPath(*answer) : std::string(), GetTickCount64() + kTryFor};
  if (answer && g_pending.folder.empty())
    std::fprintf(stderr, "the folder browser does not offer \"%s\": there is no such folder\n", answer->c_str());
  SetTimer(browser, kAnswerTimer, kTryInterval, &ActOutAnswer);
}

LRESULT CALLBACK WatchForBrowsers(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION) {
    const auto* call = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (call->message == WM_INITDIALOG && IsFolderBrowser(call->hwnd))
      SetTimer(call->hwnd, kAnswerTimer, USER_TIMER_MINIMUM, &AskRenderer);
  }
  return CallNextHookEx(g_browserHook, code, wParam, lParam);
}

}  // namespace

void SetRenderer(Renderer* renderer) {
  g_renderer = renderer;
  if (renderer != nullptr && g_browserHook == nullptr) {
    g_browserHook = SetWindowsHookExA(WH_CALLWNDPROCRET, &WatchForBrowsers, nullptr, GetCurrentThreadId());
  } else if (renderer == nullptr && g_browserHook != nullptr) {
    UnhookWindowsHookEx(g_browserHook);
    g_browserHook = nullptr;
  }
}

Renderer& GetRenderer() {
  if (g_renderer == nullptr) {
    std::fprintf(stderr, "no renderer: choose one with platform::SetRenderer first\n");
    std::abort();
  }
  return *g_renderer;
}

Renderer* FindRenderer() { return g_renderer; }

}  // namespace platform
