#include "platform/win32/Resource.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>

namespace platform {
namespace {

// A function-local table, so registrations from other objects' static
// initialisers find it constructed whatever the order of initialisation.
std::map<std::pair<int, int>, ResourceData>& Table() {
  static std::map<std::pair<int, int>, ResourceData> table;
  return table;
}

}  // namespace

void RegisterResource(int type, int id, const void* data, std::size_t size) {
  auto [it, inserted] = Table().emplace(std::make_pair(type, id), ResourceData{data, size});
  if (!inserted) {
    std::fprintf(stderr, "resource type %d id %d registered twice\n", type, id);
    std::abort();
  }
}

ResourceData FindResourceData(int type, int id) {
  auto it = Table().find({type, id});
  return it == Table().end() ? ResourceData{nullptr, 0} : it->second;
}

}  // namespace platform
