/*
 * Joins the words into one command line, starts the child with its output on a pipe, reads the
 * pipe to its end and only then waits for the exit code. That order keeps parent and child from
 * blocking each other.
 */
#include "tests/support/ChildProcess.h"

#include <windows.h>

namespace kxtest {
namespace {

// One command-line word, quoted as the C run-time's parser reads it back.
std::wstring Quoted(const std::wstring& word) {
  // An empty word needs the quotes, or it would vanish from the line.
  if (!word.empty() && word.find_first_of(L" \t\"") == std::wstring::npos) return word;
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : word) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes are special only before a quote: one backslash and a quote become 1 * 2 + 1 = 3
    // backslashes and the quote. Before other characters they stay as counted.
    quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  // Doubled, as the closing quote follows them.
  quoted.append(backslashes * 2, L'\\');
  return quoted + L"\"";
}

// Everything readable from the handle, to its end.
std::string ReadAll(HANDLE from) {
  // A pipe with no writer left makes ReadFile fail, a file at its end gives a count of 0; either
  // ends the loop.
  std::string text;
  char buffer[4096];
  DWORD count = 0;
  while (ReadFile(from, buffer, sizeof buffer, &count, nullptr) && count > 0) text.append(buffer, count);
  return text;
}

}  // namespace

Outcome RunCommand(const Command& command) {
  Outcome outcome;
  std::wstring line;
  for (const std::string& word : command.argv) {
    if (!line.empty()) line += L' ';
    line += Quoted(std::filesystem::path(word).wstring());
  }
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE read = nullptr, write = nullptr;
  if (!CreatePipe(&read, &write, &inherit, 0)) return outcome;
  SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
  // Captured errors go to a file of their own, read once the child has ended:
  // a second pipe could fill while the first is read.
  HANDLE errors = write;
  if (command.errors != Errors::kWithOutput) {
    wchar_t folder[MAX_PATH], name[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    GetTempFileNameW(folder, L"kxe", 0, name);
    errors = CreateFileW(command.errors == Errors::kDropped ? L"NUL" : name, GENERIC_READ | GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (command.errors == Errors::kDropped) DeleteFileW(name);
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nullptr;
  startup.hStdOutput = write;
  startup.hStdError = errors;
  PROCESS_INFORMATION process{};
  std::wstring directory = command.directory.wstring();
  BOOL started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                directory.empty() ? nullptr : directory.c_str(), &startup, &process);
  // While this copy of the write end stayed open, ReadAll would never see the pipe's end.
  CloseHandle(write);
  if (started) {
    // Waiting first could hang: a child facing a full pipe cannot end.
    outcome.out = ReadAll(read);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    outcome.exitCode = static_cast<int>(code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (command.errors == Errors::kCaptured) {
      // The child wrote through the same file object, so its position stands after the last byte
      // written.
      SetFilePointer(errors, 0, nullptr, FILE_BEGIN);
      outcome.err = ReadAll(errors);
    }
  }
  // With kWithOutput this is the write end, already closed above.
  if (errors != write) CloseHandle(errors);
  CloseHandle(read);
  return outcome;
}

}  // namespace kxtest
