// The program's version block. The numbers come from the build's project
// version (KESTRIX_VERSION_*, set in res/CMakeLists.txt), the one place they
// are kept; the strings from their table (res/VersionStrings.def). The block
// goes into its own ELF section of the executable, where GetFileVersionInfoA
// finds it in the file on disk.
#include "platform/version/VersionBlock.h"

namespace {

#define KX_EXECUTABLE_SUFFIX ""

constexpr platform::VersionString Strings[] = {
#define KX_VERSION_STRING(key, value) {u"" key, u"" value},
#include "res/VersionStrings.def"
#undef KX_VERSION_STRING
};

constexpr platform::VersionInfo Info = {
    {KESTRIX_VERSION_MAJOR, KESTRIX_VERSION_MINOR, KESTRIX_VERSION_PATCH, KESTRIX_VERSION_TWEAK},
    {KESTRIX_VERSION_MAJOR, KESTRIX_VERSION_MINOR, KESTRIX_VERSION_PATCH, KESTRIX_VERSION_TWEAK},
    Strings,
    sizeof Strings / sizeof Strings[0],
};

constexpr platform::VersionBlockBytes Built = platform::BuildVersionBlock(Info);

}  // namespace

// Kept by the compiler (used) and by the linker's section garbage collection
// (retain), since nothing in the program refers to it by name.
[[gnu::used, gnu::retain, gnu::section("kestrix_version")]] constinit const std::array<std::uint8_t, Built.size>
    kestrixVersionBlock = platform::TrimVersionBlock<Built.size>(Built);
