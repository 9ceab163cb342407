// Starts a face of the Windows program as the system's other starters do,
// and reports what its user sees, one fact a line on standard output:
//
//   face_probe console PROGRAM [OPTION...]
//     Started from a console of the probe's own as cmd.exe starts a program
//     typed at its prompt (a desktop program gets no standard handles): the
//     lines that the console shows afterwards, then "exit status N".
//   face_probe detached PROGRAM [OPTION...]
//     Started with neither a console nor standard handles, as a shortcut
//     with options starts it: "box: TITLE" and the lines of the message box
//     that it shows (whose OK is then pressed), or "no box"; then
//     "exit status N".
//   face_probe start FILE [SHOT]
//     Opened as Explorer and the Start menu open a file (a program, a
//     shortcut: its program, arguments, working folder and show command):
//     "dialog: shown" once its dialog shows (a screenshot of the
//     screen then goes to SHOT, a path of the machine's own, for its
//     `import`) and its Exit is pressed; "console windows: N", the console
//     windows made meanwhile, known by the class of a console window on this
//     system; then "exit status N".
//
// A step that does not come about in its time ends the probe, and the
// program, with exit status 1 and a line on standard error; the probe is a
// desktop program, so that none of its own console stands in the way.
#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>

#include <chrono>
#include <cstdio>
#include <cwchar>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Wine starts a program, or a conversion of the example's trains, in seconds.
constexpr auto kTimeout = 60s;

// The program started, ended when the probe fails.
HANDLE g_started = nullptr;

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "face_probe: %s\n", what.c_str());
  std::fflush(stderr);
  if (g_started != nullptr) TerminateProcess(g_started, 99);
  std::exit(1);
}

std::string Narrow(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string text(std::size_t(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), text.data(), length, nullptr, nullptr);
  return text;
}

std::wstring Text(HWND window) {
  wchar_t text[4096] = {};
  GetWindowTextW(window, text, 4096);
  return text;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[256] = {};
  GetClassNameW(window, name, 256);
  return name;
}

// The command line of the probe's arguments from `first` on, each quoted.
std::wstring CommandLineFrom(int first) {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  std::wstring line;
  for (int i = first; i < count; ++i) line += (i > first ? L" \"" : L"\"") + std::wstring(arguments[i]) + L"\"";
  LocalFree(arguments);
  return line;
}

// Takes the thread's messages (the window events among them) until ready
// answers true.
void PumpUntil(const std::string& what, const std::function<bool()>& ready) {
  const Clock::time_point end = Clock::now() + kTimeout;
  while (!ready()) {
    if (Clock::now() > end) Fail("timed out waiting for " + what);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    std::this_thread::sleep_for(20ms);
  }
}

DWORD ExitStatus(HANDLE process) {
  PumpUntil("the program's end", [process] { return WaitForSingleObject(process, 0) == WAIT_OBJECT_0; });
  DWORD status = 0;
  GetExitCodeProcess(process, &status);
  return status;
}

// The process's shown top-level windows of the class.
std::vector<HWND> ShownWindows(DWORD process, const wchar_t* className) {
  struct Search {
    DWORD process;
    const wchar_t* className;
    std::vector<HWND> found;
  } search{process, className, {}};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == s->process && IsWindowVisible(window) && ClassOf(window) == s->className)
          s->found.push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Starts the probe's arguments from `first` on with the standard handles
// given (none: all three null), inherited.
PROCESS_INFORMATION StartWith(int first, DWORD flags, HANDLE input, HANDLE output) {
  std::wstring line = CommandLineFrom(first);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input;
  startup.hStdOutput = startup.hStdError = output;
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, flags, nullptr, nullptr, &startup, &started))
    Fail("cannot start " + Narrow(line) + " (error " + std::to_string(GetLastError()) + ")");
  CloseHandle(started.hThread);
  g_started = started.hProcess;
  return started;
}

// Whether the program file is a console program, by its subsystem.
bool IsConsoleProgram(const wchar_t* path) {
  const DWORD_PTR type = SHGetFileInfoW(path, 0, nullptr, 0, SHGFI_EXETYPE);
  return LOWORD(type) == 0x4550 && HIWORD(type) == 0;  // "PE", no Windows version: console
}

int Console(int argc, wchar_t** argv) {
  if (argc < 3) Fail("console: no program");
  FreeConsole();
  if (!AllocConsole()) Fail("cannot make a console (error " + std::to_string(GetLastError()) + ")");
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  HANDLE screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                              OPEN_EXISTING, 0, nullptr);
  HANDLE keyboard = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                                OPEN_EXISTING, 0, nullptr);
  // Wide enough that no line of the program's wraps.
  SetConsoleScreenBufferSize(screen, COORD{600, 200});
  // As cmd.exe starts a program typed at its prompt: a console program with
  // the console's handles, a desktop program with none.
  const bool console = IsConsoleProgram(argv[2]);
  const PROCESS_INFORMATION started = StartWith(2, 0, console ? keyboard : nullptr, console ? screen : nullptr);
  const DWORD status = ExitStatus(started.hProcess);
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(screen, &info)) Fail("cannot read the console");
  for (SHORT row = 0; row <= info.dwCursorPosition.Y; ++row) {
    std::wstring line(std::size_t(info.dwSize.X), L' ');
    DWORD read = 0;
    ReadConsoleOutputCharacterW(screen, line.data(), DWORD(line.size()), COORD{0, row}, &read);
    line.resize(read);
    while (!line.empty() && line.back() == L' ') line.pop_back();
    if (row < info.dwCursorPosition.Y || !line.empty()) std::printf("%s\n", Narrow(line).c_str());
  }
  std::printf("exit status %lu\n", status);
  return 0;
}

int Detached(int argc) {
  if (argc < 3) Fail("detached: no program");
  const PROCESS_INFORMATION started = StartWith(2, DETACHED_PROCESS, nullptr, nullptr);
  HWND box = nullptr;
  PumpUntil("a message box or the program's end", [&] {
    const std::vector<HWND> shown = ShownWindows(started.dwProcessId, L"#32770");
    if (!shown.empty()) box = shown.front();
    return box != nullptr || WaitForSingleObject(started.hProcess, 0) == WAIT_OBJECT_0;
  });
  if (box == nullptr) {
    std::printf("no box\n");
  } else {
    std::printf("box: %s\n", Narrow(Text(box)).c_str());
    // Its text is the one static control that holds text (the other shows the icon).
    HWND text = nullptr;
    while ((text = FindWindowExW(box, text, L"Static", nullptr)) != nullptr) {
      const std::string lines = Narrow(Text(text));
      if (lines.empty()) continue;
      std::size_t at = 0;
      while (at <= lines.size()) {
        std::size_t end = lines.find('\n', at);
        if (end == std::string::npos) end = lines.size();
        std::string line = lines.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::printf("%s\n", line.c_str());
        at = end + 1;
      }
    }
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  }
  std::printf("exit status %lu\n", ExitStatus(started.hProcess));
  return 0;
}

// Windows made by any process while the hook is set.
std::vector<std::wstring> g_madeClasses;

void CALLBACK WindowMade(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG, DWORD, DWORD) {
  if (object == OBJID_WINDOW && window != nullptr && GetParent(window) == nullptr)
    g_madeClasses.push_back(ClassOf(window));
}

// Wine's handle of a program of the machine's own ends as the program
// starts: the shot is written under another name, renamed when whole, and
// that is awaited.
void Screenshot(const std::wstring& shot) {
  const std::wstring part = shot + L".part.png";
  std::wstring command =
      L"Z:\\usr\\bin\\sh -c \"import -window root '" + part + L"' && mv '" + part + L"' '" + shot + L"'\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION taken{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &taken))
    Fail("cannot take a screenshot (error " + std::to_string(GetLastError()) + ")");
  CloseHandle(taken.hThread);
  CloseHandle(taken.hProcess);
  const std::wstring seen = L"Z:" + shot;
  PumpUntil("the screenshot", [&] { return GetFileAttributesW(seen.c_str()) != INVALID_FILE_ATTRIBUTES; });
}

struct Opened {
  std::wstring file, arguments, folder;
  int show = SW_SHOWNORMAL;
};

// What opening the file starts: a shortcut's program with its arguments, in
// its working folder, shown as it says; any other file itself.
Opened Resolved(const std::wstring& file) {
  const std::size_t length = file.size();
  Opened opened;
  if (length < 4 || _wcsicmp(file.c_str() + length - 4, L".lnk") != 0) {
    opened.file = file;
    return opened;
  }
  CoInitialize(nullptr);
  IShellLinkW* link = nullptr;
  IPersistFile* stored = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<void**>(&link))) ||
      FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&stored))) ||
      FAILED(stored->Load(file.c_str(), STGM_READ)))
    Fail("cannot read the shortcut " + Narrow(file));
  wchar_t target[MAX_PATH] = {}, arguments[4096] = {}, folder[MAX_PATH] = {};
  link->GetPath(target, MAX_PATH, nullptr, 0);
  link->GetArguments(arguments, 4096);
  link->GetWorkingDirectory(folder, MAX_PATH);
  link->GetShowCmd(&opened.show);
  stored->Release();
  link->Release();
  opened.file = target;
  opened.arguments = arguments;
  opened.folder = folder;
  return opened;
}

int Start(int argc, wchar_t** argv) {
  if (argc < 3) Fail("start: no file");
  HWINEVENTHOOK hook =
      SetWinEventHook(EVENT_OBJECT_CREATE, EVENT_OBJECT_CREATE, nullptr, WindowMade, 0, 0, WINEVENT_OUTOFCONTEXT);
  if (hook == nullptr) Fail("cannot watch the windows made");
  const Opened target = Resolved(argv[2]);
  SHELLEXECUTEINFOW open{};
  open.cbSize = sizeof open;
  open.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
  open.lpFile = target.file.c_str();
  open.lpParameters = target.arguments.empty() ? nullptr : target.arguments.c_str();
  open.lpDirectory = target.folder.empty() ? nullptr : target.folder.c_str();
  open.nShow = target.show;
  if (!ShellExecuteExW(&open) || open.hProcess == nullptr)
    Fail("cannot open " + Narrow(target.file) + " (error " + std::to_string(GetLastError()) + ")");
  g_started = open.hProcess;
  const DWORD started = GetProcessId(open.hProcess);
  HWND dialog = nullptr;
  PumpUntil("the dialog", [&] {
    for (HWND shown : ShownWindows(started, L"#32770"))
      if (Text(shown) == L"Kestrix") dialog = shown;
    return dialog != nullptr || WaitForSingleObject(open.hProcess, 0) == WAIT_OBJECT_0;
  });
  if (dialog != nullptr) {
    std::printf("dialog: shown\n");
    // Once its controls are painted: it waits for input with none pending.
    WaitForInputIdle(open.hProcess, 10000);
    if (argc > 3) Screenshot(argv[3]);
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);  // Exit
  }
  const DWORD status = ExitStatus(open.hProcess);
  UnhookWinEvent(hook);
  // The class of a console window here: the one the probe is given now.
  if (!AllocConsole() || GetConsoleWindow() == nullptr) Fail("cannot make a console window to compare with");
  const std::wstring consoleClass = ClassOf(GetConsoleWindow());
  int consoles = 0;
  for (const std::wstring& made : g_madeClasses) consoles += made == consoleClass ? 1 : 0;
  std::printf("console windows: %d\n", consoles);
  std::printf("exit status %lu\n", status);
  return 0;
}

}  // namespace

int main() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  const std::wstring mode = argc > 1 ? argv[1] : L"";
  int result = 0;
  if (mode == L"console")
    result = Console(argc, argv);
  else if (mode == L"detached")
    result = Detached(argc);
  else if (mode == L"start")
    result = Start(argc, argv);
  else
    Fail("usage: face_probe console|detached PROGRAM [OPTION...] | start FILE [SHOT]");
  std::fflush(stdout);
  return result;
}
