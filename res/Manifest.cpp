// The application manifest (res/Kestrix.manifest) as resource RT_MANIFEST 1: it
// runs as the invoking user and asks for no particular common-controls version.
#include "platform/win32/Resource.h"

namespace {

const unsigned char kManifest[] = {
#include "KestrixManifest.inc"
};

const platform::ResourceRegistration registration(RT_MANIFEST, 1, kManifest, sizeof kManifest);

}  // namespace
