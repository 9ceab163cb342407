#include "platform/com/ClassRegistry.h"

#include <windows.h>

#include <algorithm>
#include <mutex>
#include <new>
#include <string>
#include <vector>

namespace platform {
namespace {

// The class object COM hands a ComClassFactory's requests to. COM holds it
// from CoRegisterClassObject to CoRevokeClassObject.
class ClassObject final : public IClassFactory {
 public:
  explicit ClassObject(ComClassFactory factory) : factory_(std::move(factory)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IClassFactory) {
      *ppv = static_cast<IClassFactory*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    return factory_(riid, ppv);
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

 private:
  ~ClassObject() = default;
  ComClassFactory factory_;
  ULONG references_ = 1;
};

struct RegisteredClass {
  std::basic_string<OLECHAR> progId;
  CLSID clsid;
  DWORD cookie;
  CLSID alias;        // CLSID_NULL without one
  DWORD aliasCookie;  // 0 without an alias
  bool initialized;   // holds one COM initialisation of its thread
};

// The CLSID that the calling thread's activation context gives progId when it
// is another than clsid: a registration-free class is looked up by that alias.
bool ContextAlias(const std::basic_string<OLECHAR>& progId, const CLSID& clsid, CLSID* alias) {
  ACTCTX_SECTION_KEYED_DATA found{};
  found.cbSize = sizeof found;
  if (!FindActCtxSectionStringW(0, nullptr, ACTIVATION_CONTEXT_SECTION_COM_PROGID_REDIRECTION, progId.c_str(), &found))
    return false;
  return SUCCEEDED(CLSIDFromProgID(progId.c_str(), alias)) && *alias != clsid;
}

struct Registry {
  std::mutex lock;
  std::vector<RegisteredClass> classes;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

void Revoke(std::vector<RegisteredClass>& classes, auto matches) {
  std::erase_if(classes, [&](const RegisteredClass& c) {
    if (!matches(c)) return false;
    CoRevokeClassObject(c.cookie);
    if (c.aliasCookie) CoRevokeClassObject(c.aliasCookie);
    if (c.initialized) CoUninitialize();
    return true;
  });
}

}  // namespace

HRESULT RegisterComClass(std::basic_string_view<OLECHAR> progId, const CLSID& clsid, DWORD contexts,
                         ComClassFactory factory) {
  Registry& registry = TheRegistry();
  std::lock_guard guard(registry.lock);
  Revoke(registry.classes, [&](const RegisteredClass& c) { return SameProgId(c.progId, progId) || c.clsid == clsid; });
  ClassObject* object = new (std::nothrow) ClassObject(std::move(factory));
  if (!object) return E_OUTOFMEMORY;
  // A class object lives in its thread's apartment: the registration keeps
  // one initialisation of it (the caller's own, if it made one, stays balanced
  // by its own CoUninitialize).
  const bool initialized = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  DWORD cookie = 0;
  HRESULT result = CoRegisterClassObject(clsid, object, contexts, REGCLS_MULTIPLEUSE, &cookie);
  std::basic_string<OLECHAR> name(progId);
  CLSID alias = CLSID_NULL;
  DWORD aliasCookie = 0;
  if (SUCCEEDED(result) && ContextAlias(name, clsid, &alias)) {
    result = CoRegisterClassObject(alias, object, contexts, REGCLS_MULTIPLEUSE, &aliasCookie);
    if (FAILED(result)) CoRevokeClassObject(cookie);
  }
  object->Release();  // COM holds it while it is registered
  if (SUCCEEDED(result)) {
    registry.classes.push_back(
        {std::move(name), clsid, cookie, aliasCookie ? alias : CLSID_NULL, aliasCookie, initialized});
  } else if (initialized) {
    CoUninitialize();
  }
  return result;
}

bool RevokeComClass(std::basic_string_view<OLECHAR> progId) {
  Registry& registry = TheRegistry();
  std::lock_guard guard(registry.lock);
  std::size_t before = registry.classes.size();
  Revoke(registry.classes, [&](const RegisteredClass& c) { return SameProgId(c.progId, progId); });
  return registry.classes.size() != before;
}

bool ServesComClass(const CLSID& clsid) {
  Registry& registry = TheRegistry();
  std::lock_guard guard(registry.lock);
  return std::any_of(registry.classes.begin(), registry.classes.end(), [&](const RegisteredClass& c) {
    return c.clsid == clsid || (c.aliasCookie != 0 && c.alias == clsid);
  });
}

void RevokeAllComClasses() {
  Registry& registry = TheRegistry();
  std::lock_guard guard(registry.lock);
  Revoke(registry.classes, [](const RegisteredClass&) { return true; });
}

}  // namespace platform
