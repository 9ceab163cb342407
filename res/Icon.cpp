// Icon 128 (res/Kestrix.ico, drawn by scripts/make-icon). As a resource compiler
// does, the .ico is split into one RT_ICON resource per image and an
// RT_GROUP_ICON directory that names them by id.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/win32/Resource.h"

namespace {

const unsigned char kIcoFile[] = {
#include "KestrixIco.inc"
};

constexpr int IconGroupId = 128;
constexpr int MaxImages = 16;

unsigned Read(const unsigned char* p, int bytes) {
  unsigned v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

[[noreturn]] void BadIcon(const char* why) {
  std::fprintf(stderr, "res/Kestrix.ico: %s\n", why);
  std::abort();
}

struct IconGroup {
  // GRPICONDIR (6 bytes) and GRPICONDIRENTRYs (14 bytes each, packed).
  unsigned char directory[6 + 14 * MaxImages] = {};

  IconGroup() {
    if (sizeof kIcoFile < 6 || Read(kIcoFile, 2) != 0 || Read(kIcoFile + 2, 2) != 1) BadIcon("not an icon file");
    unsigned count = Read(kIcoFile + 4, 2);
    if (count == 0 || count > MaxImages || sizeof kIcoFile < 6 + 16 * count) BadIcon("bad image count");
    std::memcpy(directory, kIcoFile, 6);
    for (unsigned i = 0; i < count; ++i) {
      const unsigned char* entry = kIcoFile + 6 + 16 * i;
      unsigned bytes = Read(entry + 8, 4), offset = Read(entry + 12, 4);
      if (offset > sizeof kIcoFile || bytes > sizeof kIcoFile - offset) BadIcon("image outside the file");
      int id = int(i) + 1;
      platform::RegisterResource(RT_ICON, id, kIcoFile + offset, bytes);
      unsigned char* out = directory + 6 + 14 * i;
      std::memcpy(out, entry, 12);  // width .. bytes in resource
      out[12] = static_cast<unsigned char>(id & 0xFF);
      out[13] = static_cast<unsigned char>(id >> 8);
    }
    platform::RegisterResource(RT_GROUP_ICON, IconGroupId, directory, 6 + 14 * count);
  }
};

const IconGroup iconGroup;

}  // namespace
