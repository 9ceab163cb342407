// The application manifest (res/Kestrix.manifest) as resource RT_MANIFEST 1: it
// runs as the invoking user, asks for no particular common-controls version,
// and makes UTF-8 the ANSI code page, so that every text of the program (train
// names, folder paths) can hold characters of every script.
#include "platform/win32/Resource.h"

namespace {

const unsigned char kManifest[] = {
#include "KestrixManifest.inc"
};

const platform::ResourceRegistration registration(RT_MANIFEST, 1, kManifest, sizeof kManifest);

}  // namespace
