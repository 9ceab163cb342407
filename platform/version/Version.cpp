/*
 * Answers the Windows calls for a program's path and version data on an ELF system. The size and
 * copy calls each open the file and walk its section table afresh, so nothing is cached between
 * them. A caller asks for the size, has the block copied into its own buffer, then queries that
 * buffer, which needs no file access. Failures are reported through the last error together with a
 * zero or FALSE result.
 */
#include "platform/version/Version.h"

#include <elf.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/win32/CodePage.h"
#include "platform/win32/LastError.h"
#include "platform/win32/Path.h"

namespace {

constexpr const char* kSectionName = "kestrix_version";

// Reads the version section of an ELF file (32- or 64-bit, little-endian);
// false when the file has none.
template <typename Ehdr, typename Shdr>
bool ReadSection(std::ifstream& in, std::vector<char>* section) {
  // The caller has already read the identification bytes, so reading starts again at offset 0 to
  // fill the whole header.
  Ehdr header;
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(&header), sizeof header)) return false;
  // The table is read straight into an array of Shdr, so the entry size must match exactly. The
  // name table's index is checked here because it subscripts that array below.
  if (header.e_shentsize != sizeof(Shdr) || header.e_shnum == 0 || header.e_shstrndx >= header.e_shnum) return false;
  std::vector<Shdr> sections(header.e_shnum);
  in.seekg(std::streamoff(header.e_shoff));
  if (!in.read(reinterpret_cast<char*>(sections.data()), std::streamsize(sections.size() * sizeof(Shdr)))) return false;
  const Shdr& names = sections[header.e_shstrndx];
  // The extra zero byte ends the last name even if the table lacks its NUL, which keeps strcmp
  // inside the buffer.
  std::vector<char> nameTable(names.sh_size + 1, '\0');
  in.seekg(std::streamoff(names.sh_offset));
  if (!in.read(nameTable.data(), std::streamsize(names.sh_size))) return false;
  for (const Shdr& s : sections) {
    if (s.sh_name >= names.sh_size || std::strcmp(&nameTable[s.sh_name], kSectionName) != 0) continue;
    // A block states its own length in a 16-bit word, so a larger section cannot be one.
    if (s.sh_type != SHT_PROGBITS || s.sh_size == 0 || s.sh_size > 0xFFFF) return false;
    section->resize(s.sh_size);
    in.seekg(std::streamoff(s.sh_offset));
    return bool(in.read(section->data(), std::streamsize(s.sh_size)));
  }
  return false;
}

// Reads the block; on failure sets the last error and returns false.
bool ReadVersionBlock(LPCSTR filename, std::vector<char>* block) {
  if (filename == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  std::string path = platform::PosixPath(filename);
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return false;
  }
  unsigned char ident[EI_NIDENT] = {};
  bool found = false;
  // The fields are read directly into the header structures without byte swapping, hence only
  // little-endian files go on.
  if (in.read(reinterpret_cast<char*>(ident), EI_NIDENT) && std::memcmp(ident, ELFMAG, SELFMAG) == 0 &&
      ident[EI_DATA] == ELFDATA2LSB) {
    if (ident[EI_CLASS] == ELFCLASS64)
      found = ReadSection<Elf64_Ehdr, Elf64_Shdr>(in, block);
    else if (ident[EI_CLASS] == ELFCLASS32)
      found = ReadSection<Elf32_Ehdr, Elf32_Shdr>(in, block);
  }
  if (!found) SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
  return found;
}

// Low byte first: 0x5C 0x00 gives 0x005C. Going by bytes works at any alignment.
WORD WordAt(const unsigned char* p) { return WORD(p[0] | (p[1] << 8)); }

}  // namespace

DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize) {
  if (hModule != nullptr) {
    std::fprintf(stderr, "GetModuleFileNameA: only the program's own module (NULL) is supported\n");
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  char target[PATH_MAX];
  // readlink writes no NUL, so the string below is built from the returned length.
  ssize_t n = ::readlink("/proc/self/exe", target, sizeof target - 1);
  if (n < 0) {
    SetLastError(platform::Win32ErrorFromErrno(errno));
    return 0;
  }
  std::string path = platform::Utf8ToAnsi(std::string(target, std::size_t(n)));
  if (nSize == 0 || lpFilename == nullptr) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  // The NUL counts: a 10-character path needs nSize 11. With nSize 5 the caller gets 4 characters,
  // a NUL and the result 5.
  if (path.size() + 1 > nSize) {
    std::memcpy(lpFilename, path.data(), nSize - 1);
    lpFilename[nSize - 1] = '\0';
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return nSize;
  }
  std::memcpy(lpFilename, path.c_str(), path.size() + 1);
  SetLastError(ERROR_SUCCESS);
  return DWORD(path.size());
}

DWORD GetFileVersionInfoSizeA(LPCSTR lptstrFilename, LPDWORD lpdwHandle) {
  if (lpdwHandle) *lpdwHandle = 0;
  std::vector<char> block;
  if (!ReadVersionBlock(lptstrFilename, &block)) return 0;
  return DWORD(block.size());
}

BOOL GetFileVersionInfoA(LPCSTR lptstrFilename, DWORD /*dwHandle*/, DWORD dwLen, LPVOID lpData) {
  if (lpData == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::vector<char> block;
  if (!ReadVersionBlock(lptstrFilename, &block)) return FALSE;
  // A larger buffer is accepted, and the bytes past the block stay untouched.
  if (dwLen < block.size()) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::memcpy(lpData, block.data(), block.size());
  return TRUE;
}

BOOL VerQueryValueA(LPCVOID pBlock, LPCSTR lpSubBlock, LPVOID* lplpBuffer, PUINT puLen) {
  if (pBlock == nullptr || lpSubBlock == nullptr || lplpBuffer == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (std::strcmp(lpSubBlock, "\\") != 0) {
    std::fprintf(stderr, "VerQueryValueA: sub-block \"%s\" is not supported, only \"\\\"\n", lpSubBlock);
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return FALSE;
  }
  // Root node: wLength, wValueLength, wType, L"VS_VERSION_INFO", padding to 40.
  constexpr std::size_t kValueOffset = 40;
  static const char16_t kKey[] = u"VS_VERSION_INFO";
  const auto* p = static_cast<const unsigned char*>(pBlock);
  bool keyMatches = true;
  // The terminating NUL is compared too, so a longer key that merely begins alike fails. The 16
  // units fill bytes 6 to 37.
  for (std::size_t i = 0; i < sizeof kKey / sizeof kKey[0]; ++i)
    keyMatches = keyMatches && WordAt(p + 6 + 2 * i) == kKey[i];
  const auto* fixed = reinterpret_cast<const VS_FIXEDFILEINFO*>(p + kValueOffset);
  // The 13 DWORDs take 52 bytes, so wLength must be at least 92 and wValueLength exactly 52. The
  // signature is read only after these tests pass.
  if (!keyMatches || WordAt(p) < kValueOffset + sizeof(VS_FIXEDFILEINFO) || WordAt(p + 2) != sizeof(VS_FIXEDFILEINFO) ||
      fixed->dwSignature != VS_FFI_SIGNATURE) {
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return FALSE;
  }
  *lplpBuffer = const_cast<VS_FIXEDFILEINFO*>(fixed);
  // The pointer handed out leads into the caller's block and is valid only as long as that buffer.
  if (puLen) *puLen = sizeof(VS_FIXEDFILEINFO);
  return TRUE;
}
