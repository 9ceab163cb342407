#include "platform/com/ClassRegistry.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "platform/com/ClassLookup.h"

namespace platform {

namespace {

struct RegisteredClass {
  std::basic_string<OLECHAR> progId;
  CLSID clsid;
  DWORD contexts;
  ComClassFactory factory;
};

struct Registry {
  std::mutex lock;
  std::vector<RegisteredClass> classes;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

HRESULT RegisterComClass(std::basic_string_view<OLECHAR> progId, const CLSID& clsid, DWORD contexts,
                         ComClassFactory factory) {
  Registry& registry = TheRegistry();
  std::lock_guard guard(registry.lock);
  std::erase_if(registry.classes,
                [&](const RegisteredClass& c) { return SameProgId(c.progId, progId) || c.clsid == clsid; });
  registry.classes.push_back({std::basic_string<OLECHAR>(progId), clsid, contexts, std::move(factory)});
  return S_OK;
}

bool RevokeComClass(std::basic_string_view<OLECHAR> progId) {
  Registry& registry = TheRegistry();
  std::lock_guard guard(registry.lock);
  return std::erase_if(registry.classes, [&](const RegisteredClass& c) { return SameProgId(c.progId, progId); }) > 0;
}

void RevokeAllComClasses() {
  Registry& registry = TheRegistry();
  std::lock_guard guard(registry.lock);
  registry.classes.clear();
}

bool ServesComClass(const CLSID& clsid) {
  Registry& registry = TheRegistry();
  std::lock_guard guard(registry.lock);
  return std::any_of(registry.classes.begin(), registry.classes.end(),
                     [&](const RegisteredClass& c) { return c.clsid == clsid; });
}

namespace com_detail {

bool FindProgId(std::basic_string_view<OLECHAR> progId, CLSID* clsid) {
  Registry& registry = TheRegistry();
  std::lock_guard guard(registry.lock);
  for (const RegisteredClass& c : registry.classes) {
    if (SameProgId(c.progId, progId)) {
      *clsid = c.clsid;
      return true;
    }
  }
  return false;
}

bool FindFactory(const CLSID& clsid, DWORD contexts, ComClassFactory* factory) {
  Registry& registry = TheRegistry();
  std::lock_guard guard(registry.lock);
  for (const RegisteredClass& c : registry.classes) {
    if (c.clsid == clsid && (c.contexts & contexts) != 0) {
      *factory = c.factory;
      return true;
    }
  }
  return false;
}

}  // namespace com_detail
}  // namespace platform
