// Our spreadsheet application as an out-of-process automation server, as Excel
// is one: COM starts it with -Embedding for a LocalServer32 class. It serves
// the applications asked for until each has been released, then exits. For
// the test that drives it, it appends one line per application to the log
// file given (--log FILE): whether the application had quit when its client
// released it.
//
// Or it fails as a server may, and logs how:
//   --exit-at-once                 ends before registering its class
//   --never-register --until FILE  runs, but never registers
//   --never-answer --until FILE    registers, but never answers a creation
//   --stop-answering-at MEMBER --until FILE
//                                  serves, until the client looks up MEMBER
//                                  on the application (Quit, say)
// A server that does not answer waits until FILE exists, then ends at once,
// so that the test that made it hang can let it go.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <new>

#include "platform/com/ClassRegistry.h"
#include "platform/com/Com.h"
#include "platform/spreadsheet/ApplicationFactory.h"
#include "platform/spreadsheet/Install.h"

namespace {

const char* logPath = nullptr;
unsigned liveApplications = 0;
bool servedOne = false;
const char* releaseFile = nullptr;
const char* stopMember = nullptr;

// One line of the log: the texts given, one after the other.
void Log(const char* text, const char* more = "") {
  if (FILE* log = logPath ? std::fopen(logPath, "a") : nullptr) {
    std::fprintf(log, "%s%s\n", text, more);
    std::fclose(log);
  }
}

// Says so in the log, waits for the release file, then ends the process.
[[noreturn]] void Hang(const char* text, const char* more = "") {
  Log(text, more);
  while (GetFileAttributesA(releaseFile) == INVALID_FILE_ATTRIBUTES) Sleep(50);
  ExitProcess(0);
}

bool SameMember(LPOLESTR name, const char* member) {
  std::size_t i = 0;
  for (; member[i] != '\0'; ++i)
    if (name[i] != static_cast<OLECHAR>(member[i])) return false;
  return name[i] == 0;
}

// The application object as its client holds it: the client's last release
// ends the application's service.
class ServedApplication final : public IDispatch {
 public:
  explicit ServedApplication(IDispatch* application) : application_(application) { ++liveApplications; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDispatch) {
      *ppv = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) End();
    return left;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return application_->GetTypeInfoCount(count); }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
    return application_->GetTypeInfo(index, locale, info);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override {
    if (stopMember && count > 0 && SameMember(names[0], stopMember)) Hang("stopped answering at ", stopMember);
    return application_->GetIDsOfNames(riid, names, count, locale, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID riid, LCID locale, WORD flags, DISPPARAMS* parameters,
                                   VARIANT* result, EXCEPINFO* exception, UINT* argumentError) override {
    return application_->Invoke(member, riid, locale, flags, parameters, result, exception, argumentError);
  }

 private:
  // An application that has quit answers every call RPC_E_DISCONNECTED.
  bool Quit() {
    UINT count = 0;
    return application_->GetTypeInfoCount(&count) == RPC_E_DISCONNECTED;
  }

  void End() {
    Log("served an application, which ", Quit() ? "quit" : "did not quit");
    application_->Release();
    delete this;
    if (--liveApplications == 0) PostQuitMessage(0);
  }

  ~ServedApplication() = default;
  IDispatch* application_;
  ULONG references_ = 1;
};

HRESULT Serve(REFIID riid, void** ppv) {
  void* started = nullptr;
  HRESULT hr = StartSpreadsheetApplication(IID_IDispatch, &started);
  if (FAILED(hr)) return hr;
  ServedApplication* served = new (std::nothrow) ServedApplication(static_cast<IDispatch*>(started));
  if (!served) {
    static_cast<IDispatch*>(started)->Release();
    return E_OUTOFMEMORY;
  }
  servedOne = true;
  hr = served->QueryInterface(riid, ppv);
  served->Release();
  return hr;
}

}  // namespace

int main(int argc, char** argv) {
  bool embedding = false;
  const char* failure = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--log") == 0 && i + 1 < argc)
      logPath = argv[++i];
    else if (std::strcmp(argv[i], "--until") == 0 && i + 1 < argc)
      releaseFile = argv[++i];
    else if (std::strcmp(argv[i], "--stop-answering-at") == 0 && i + 1 < argc)
      stopMember = argv[++i];
    else if (std::strcmp(argv[i], "--exit-at-once") == 0 || std::strcmp(argv[i], "--never-register") == 0 ||
             std::strcmp(argv[i], "--never-answer") == 0)
      failure = argv[i];
    else if (_stricmp(argv[i], "-Embedding") == 0 || _stricmp(argv[i], "/Embedding") == 0)
      embedding = true;
  }
  const bool hangs = (failure && std::strcmp(failure, "--exit-at-once") != 0) || stopMember;
  if (!embedding || hangs != (releaseFile != nullptr)) {
    std::fprintf(stderr,
                 "usage: spreadsheet_server [--log FILE] [--exit-at-once | --never-register --until FILE |\n"
                 "  --never-answer --until FILE | --stop-answering-at MEMBER --until FILE] -Embedding"
                 " (COM starts it)\n");
    return 2;
  }
  if (failure && std::strcmp(failure, "--exit-at-once") == 0) {
    Log("exited at once");
    return 1;
  }
  if (failure && std::strcmp(failure, "--never-register") == 0) Hang("never registered");
  CoInitialize(nullptr);
  const bool answers = !failure;
  HRESULT hr = platform::RegisterComClass(OLESTR("Excel.Application"), kSpreadsheetApplicationClass,
                                          CLSCTX_LOCAL_SERVER, [answers](REFIID riid, void** ppv) {
                                            if (!answers) Hang("never answered a creation");
                                            return Serve(riid, ppv);
                                          });
  if (FAILED(hr)) return 1;
  // A client that never comes must not keep the server: a minute without one ends it.
  SetTimer(nullptr, 0, 60000, nullptr);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (message.message == WM_TIMER && !servedOne) break;
    DispatchMessageW(&message);
  }
  platform::RevokeAllComClasses();
  CoUninitialize();
  return servedOne ? 0 : 1;
}
