#include "platform/entry/StandardStreams.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>

#ifdef _UCRT
#error "the streams are connected through msvcrt's FILE, which the UCRT hides"
#endif

namespace platform {

namespace {

// A message box shows this many lines, which a laptop's 768 pixels still
// hold where each wraps once; the rest are counted.
constexpr int kShownLines = 30;

// The temporary file that collects the streams without a place, or none.
HANDLE g_collected = INVALID_HANDLE_VALUE;

bool HasPlace(DWORD which) {
  HANDLE handle = GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// Points the C stream, its descriptor and the process's standard handle at
// a handle of their own to target. A stream begun without a handle has no
// descriptor (-2), and freopen does not take such a stream (Wine's msvcrt):
// the stream is given its descriptor itself, a field of msvcrt's FILE.
void Connect(std::FILE* stream, int descriptor, DWORD which, HANDLE target) {
  HANDLE own = nullptr;
  if (!DuplicateHandle(GetCurrentProcess(), target, GetCurrentProcess(), &own, 0, FALSE, DUPLICATE_SAME_ACCESS)) return;
  const int opened = _open_osfhandle(reinterpret_cast<intptr_t>(own), _O_TEXT);
  if (opened < 0) {
    CloseHandle(own);
    return;
  }
  std::fflush(stream);
  if (_dup2(opened, descriptor) == 0) {
    stream->_file = descriptor;
    SetStdHandle(which, reinterpret_cast<HANDLE>(_get_osfhandle(descriptor)));
  }
  _close(opened);
}

HANDLE OpenParentConsole() {
  // Already attached (a starter that shares its console with a desktop
  // program) is as good.
  if (!AttachConsole(ATTACH_PARENT_PROCESS) && GetLastError() != ERROR_ACCESS_DENIED) return INVALID_HANDLE_VALUE;
  // Read access too: the progress line asks the console for its width.
  return CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                     OPEN_EXISTING, 0, nullptr);
}

// A file of its own in the user's temporary folder, gone when the last
// handle to it closes, the process's end at the latest.
HANDLE OpenCollectingFile() {
  wchar_t folder[MAX_PATH + 1], path[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
  if (length == 0 || length > MAX_PATH || GetTempFileNameW(folder, L"out", 0, path) == 0) return INVALID_HANDLE_VALUE;
  HANDLE file = CreateFileW(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) DeleteFileW(path);  // the empty file GetTempFileNameW made
  return file;
}

std::wstring Wide(const std::string& text) {
  if (text.empty()) return {};
  const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

// The program file's name without its folder and ending: "kestrix".
std::wstring ProgramName() {
  wchar_t path[MAX_PATH + 1] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH + 1);
  std::wstring name(path);
  name.erase(0, name.find_last_of(L"\\/") + 1);
  const std::size_t dot = name.find_last_of(L'.');
  if (dot != std::wstring::npos && dot > 0) name.erase(dot);
  return name;
}

// The first lines of text (CR LF ends), and how many more there were.
std::wstring Shown(const std::wstring& text) {
  std::size_t end = 0;
  int lines = 0;
  while (end < text.size() && lines < kShownLines) {
    const std::size_t next = text.find(L'\n', end);
    end = next == std::wstring::npos ? text.size() : next + 1;
    ++lines;
  }
  std::wstring shown = text.substr(0, end);
  int more = 0;
  for (std::size_t at = end; at < text.size(); ++more) {
    const std::size_t next = text.find(L'\n', at);
    at = next == std::wstring::npos ? text.size() : next + 1;
  }
  while (!shown.empty() && (shown.back() == L'\n' || shown.back() == L'\r')) shown.pop_back();
  if (more > 0)
    shown += L"\r\n\r\n(" + std::to_wstring(more) + (more == 1 ? L" more line" : L" more lines") +
             L": run it in cmd.exe or PowerShell to see them all)";
  return shown;
}

}  // namespace

void OpenStandardStreams() {
  const bool output = HasPlace(STD_OUTPUT_HANDLE), error = HasPlace(STD_ERROR_HANDLE);
  if (output && error) return;
  HANDLE target = OpenParentConsole();
  if (target == INVALID_HANDLE_VALUE) {
    target = OpenCollectingFile();
    if (target == INVALID_HANDLE_VALUE) return;
    g_collected = target;
  }
  if (!output) Connect(stdout, 1, STD_OUTPUT_HANDLE, target);
  if (!error) Connect(stderr, 2, STD_ERROR_HANDLE, target);
  if (target == g_collected) {
    // Unbuffered, so that the file holds both streams' lines in the order written.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::setvbuf(stderr, nullptr, _IONBF, 0);
  } else {
    CloseHandle(target);
  }
}

void CloseStandardStreams(int exitStatus) {
  if (g_collected == INVALID_HANDLE_VALUE) return;
  std::fflush(stdout);
  std::fflush(stderr);
  std::string text;
  LARGE_INTEGER start{};
  if (SetFilePointerEx(g_collected, start, nullptr, FILE_BEGIN)) {
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(g_collected, buffer, sizeof buffer, &read, nullptr) && read > 0) text.append(buffer, read);
  }
  CloseHandle(g_collected);
  g_collected = INVALID_HANDLE_VALUE;
  if (text.empty()) return;
  MessageBoxW(nullptr, Shown(Wide(text)).c_str(), ProgramName().c_str(),
              MB_OK | MB_SETFOREGROUND | (exitStatus == 0 ? MB_ICONINFORMATION : MB_ICONERROR));
}

}  // namespace platform
