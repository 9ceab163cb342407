#include "platform/com/ClassRegistry.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "platform/com/ClassLookup.h"

namespace platform {

namespace {

struct RegisteredClass {
  std::u16string progId;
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

bool SameProgId(std::u16string_view a, std::u16string_view b) {
  auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char16_t x, char16_t y) { return lower(x) == lower(y); });
}

}  // namespace

HRESULT RegisterComClass(std::u16string_view progId, const CLSID& clsid, DWORD contexts, ComClassFactory factory) {
  Registry& registry = TheRegistry();
  std::lock_guard guard(registry.lock);
  std::erase_if(registry.classes,
                [&](const RegisteredClass& c) { return SameProgId(c.progId, progId) || c.clsid == clsid; });
  registry.classes.push_back({std::u16string(progId), clsid, contexts, std::move(factory)});
  return S_OK;
}

bool RevokeComClass(std::u16string_view progId) {
  Registry& registry = TheRegistry();
  std::lock_guard guard(registry.lock);
  return std::erase_if(registry.classes, [&](const RegisteredClass& c) { return SameProgId(c.progId, progId); }) > 0;
}

void RevokeAllComClasses() {
  Registry& registry = TheRegistry();
  std::lock_guard guard(registry.lock);
  registry.classes.clear();
}

namespace com_detail {

bool FindProgId(std::u16string_view progId, CLSID* clsid) {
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
