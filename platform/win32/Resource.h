// Resources compiled into the program. On Windows the linker puts them into the
// executable's resource section; here each resource is a piece of data in the
// program's own objects that registers itself under its type and id during
// static initialisation (res/ is linked as an object library, so none is dropped).
// The version block is the exception: it is read back from the file on disk
// (see platform/version).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win32/Types.h"

#define MAKEINTRESOURCEA(i) ((LPSTR)(std::uintptr_t)(WORD)(i))
#define IS_INTRESOURCE(p) ((((std::uintptr_t)(p)) >> 16) == 0)

#define RT_ICON 3
#define RT_DIALOG 5
#define RT_GROUP_ICON 14
#define RT_VERSION 16
#define RT_MANIFEST 24

namespace platform {

struct ResourceData {
  const void* data;
  std::size_t size;
};

// Registers a resource; a second registration of the same type and id is a
// build fault and aborts with a message.
void RegisterResource(int type, int id, const void* data, std::size_t size);

// The resource of that type and id, or {nullptr, 0} when there is none.
ResourceData FindResourceData(int type, int id);

// Put one of these at namespace scope next to the resource's data.
struct ResourceRegistration {
  ResourceRegistration(int type, int id, const void* data, std::size_t size) { RegisterResource(type, id, data, size); }
};

}  // namespace platform
