// Builds a VS_VERSIONINFO block at compile time, laid out as a Windows
// resource compiler lays it out: nodes of (wLength, wValueLength, wType,
// UTF-16 key, value, children), each starting on a 32-bit boundary.
// res/Version.cpp uses it to put the program's block into the executable.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/version/Version.h"

namespace platform {

struct VersionString {
  const char16_t* key;
  const char16_t* value;
};

struct VersionInfo {
  WORD fileVersion[4];  // e.g. 2, 1, 0, 0
  WORD productVersion[4];
  const VersionString* strings;  // StringFileInfo\040904b0 (U.S. English, Unicode)
  std::size_t stringCount;
};

inline constexpr std::size_t kVersionBlockCapacity = 2048;

struct VersionBlockBytes {
  std::array<std::uint8_t, kVersionBlockCapacity> bytes{};
  std::size_t size = 0;
};

namespace version_block_detail {

class Writer {
 public:
  constexpr void Word(std::uint16_t w) {
    Byte(static_cast<std::uint8_t>(w & 0xFF));
    Byte(static_cast<std::uint8_t>(w >> 8));
  }
  constexpr void Dword(std::uint32_t d) {
    Word(static_cast<std::uint16_t>(d & 0xFFFF));
    Word(static_cast<std::uint16_t>(d >> 16));
  }
  constexpr void Text(const char16_t* text) {  // with its NUL
    do Word(*text);
    while (*text++ != 0);
  }
  constexpr void Align() {
    while (out_.size % 4 != 0) Byte(0);
  }
  // Starts a node; its wLength is filled in by End.
  constexpr std::size_t Begin(const char16_t* key, std::uint16_t valueLength, std::uint16_t type) {
    Align();
    std::size_t start = out_.size;
    Word(0);
    Word(valueLength);
    Word(type);
    Text(key);
    Align();
    return start;
  }
  constexpr void End(std::size_t start) {
    std::size_t length = out_.size - start;
    out_.bytes[start] = static_cast<std::uint8_t>(length & 0xFF);
    out_.bytes[start + 1] = static_cast<std::uint8_t>(length >> 8);
  }
  constexpr VersionBlockBytes Result() const { return out_; }

 private:
  constexpr void Byte(std::uint8_t b) {
    if (out_.size == out_.bytes.size()) throw "version block larger than its capacity";
    out_.bytes[out_.size++] = b;
  }
  VersionBlockBytes out_;
};

constexpr std::uint16_t Length(const char16_t* text) {  // characters with the NUL
  std::uint16_t n = 1;
  while (*text++ != 0) ++n;
  return n;
}

}  // namespace version_block_detail

constexpr VersionBlockBytes BuildVersionBlock(const VersionInfo& info) {
  version_block_detail::Writer w;
  std::size_t root = w.Begin(u"VS_VERSION_INFO", sizeof(VS_FIXEDFILEINFO), 0);
  w.Dword(VS_FFI_SIGNATURE);
  w.Dword(VS_FFI_STRUCVERSION);
  w.Dword((DWORD(info.fileVersion[0]) << 16) | info.fileVersion[1]);
  w.Dword((DWORD(info.fileVersion[2]) << 16) | info.fileVersion[3]);
  w.Dword((DWORD(info.productVersion[0]) << 16) | info.productVersion[1]);
  w.Dword((DWORD(info.productVersion[2]) << 16) | info.productVersion[3]);
  w.Dword(VS_FFI_FILEFLAGSMASK);
  w.Dword(0);  // no flags: a release build
  w.Dword(VOS_NT_WINDOWS32);
  w.Dword(VFT_APP);
  w.Dword(0);
  w.Dword(0);
  w.Dword(0);

  std::size_t stringFileInfo = w.Begin(u"StringFileInfo", 0, 1);
  std::size_t table = w.Begin(u"040904b0", 0, 1);
  for (std::size_t i = 0; i < info.stringCount; ++i) {
    std::size_t s = w.Begin(info.strings[i].key, version_block_detail::Length(info.strings[i].value), 1);
    w.Text(info.strings[i].value);
    w.End(s);
  }
  w.End(table);
  w.End(stringFileInfo);

  std::size_t varFileInfo = w.Begin(u"VarFileInfo", 0, 1);
  std::size_t translation = w.Begin(u"Translation", 4, 0);
  w.Word(0x0409);  // U.S. English
  w.Word(1200);    // Unicode
  w.End(translation);
  w.End(varFileInfo);
  w.End(root);
  return w.Result();
}

// The block cut to its exact size, for a constant-initialised object.
template <std::size_t Size>
constexpr std::array<std::uint8_t, Size> TrimVersionBlock(const VersionBlockBytes& block) {
  std::array<std::uint8_t, Size> out{};
  for (std::size_t i = 0; i < Size; ++i) out[i] = block.bytes[i];
  return out;
}

}  // namespace platform
