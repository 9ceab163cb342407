// The program's own file and its version block.
//
// The version block (VS_VERSIONINFO, as a Windows resource compiler lays it
// out) is kept in the executable's ELF section "kestrix_version" (see
// res/Version.cpp) and read back from the file on disk, as Windows reads the
// RT_VERSION resource of a module.
#pragma once

#include "platform/win32/Types.h"

#define VS_FFI_SIGNATURE 0xFEEF04BDu
#define VS_FFI_STRUCVERSION 0x00010000u
#define VS_FFI_FILEFLAGSMASK 0x0000003Fu
#define VOS_NT_WINDOWS32 0x00040004u
#define VFT_APP 0x00000001u

struct VS_FIXEDFILEINFO {
  DWORD dwSignature;
  DWORD dwStrucVersion;
  DWORD dwFileVersionMS;
  DWORD dwFileVersionLS;
  DWORD dwProductVersionMS;
  DWORD dwProductVersionLS;
  DWORD dwFileFlagsMask;
  DWORD dwFileFlags;
  DWORD dwFileOS;
  DWORD dwFileType;
  DWORD dwFileSubtype;
  DWORD dwFileDateMS;
  DWORD dwFileDateLS;
};

typedef DWORD* LPDWORD;
typedef UINT* PUINT;

// hModule NULL: the path of the running executable (from /proc/self/exe).
// Other modules are not supported (0, ERROR_MOD_NOT_FOUND).
// A too-small buffer gets the truncated path, the result is nSize and
// GetLastError() is ERROR_INSUFFICIENT_BUFFER, as on Windows.
DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize);

// The buffer size GetFileVersionInfoA needs; 0 with ERROR_RESOURCE_TYPE_NOT_FOUND
// for a file without a version block, ERROR_FILE_NOT_FOUND for no file.
// *lpdwHandle (if given) is set to 0.
DWORD GetFileVersionInfoSizeA(LPCSTR lptstrFilename, LPDWORD lpdwHandle);

// Copies the version block into lpData; dwHandle is ignored. A dwLen smaller than
// the size GetFileVersionInfoSizeA gave fails with ERROR_INSUFFICIENT_BUFFER.
BOOL GetFileVersionInfoA(LPCSTR lptstrFilename, DWORD dwHandle, DWORD dwLen, LPVOID lpData);

// Sub-block "\\": *lplpBuffer points at the VS_FIXEDFILEINFO inside pBlock and
// *puLen is its size. Other sub-blocks are not supported (FALSE, with a message
// on stderr).
BOOL VerQueryValueA(LPCVOID pBlock, LPCSTR lpSubBlock, LPVOID* lplpBuffer, PUINT puLen);
