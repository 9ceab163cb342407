// Windows paths, resolved as Windows resolves them, turned into POSIX paths.
//
// - Backslash and slash are both separators: ".\\Empty.xlsx" -> "./Empty.xlsx".
// - A relative path ("trains.json", "sub\\x") stays relative, so it resolves
//   against the working directory as on Windows.
// - Differs from Windows: there are no drives. A drive letter is dropped, so
//   "D:\\x\\y" -> "/x/y" (every drive's root is "/") and the drive-relative
//   "D:x" -> "x". A rooted path without a drive ("\\x") is "/x", the root of
//   "the working directory's drive".
// - A POSIX absolute path ("/home/u/sim", as the folder browser may answer)
//   passes through unchanged.
// - Differs from Windows: names are not folded to one letter case; the file
//   system's case is used as given. (FindFirstFileA matches case-insensitively.)
// - Names are ANSI (code page 1252) on the Windows side and UTF-8 on the POSIX
//   side; the conversion translates them.
#pragma once

#include <string>

namespace platform {

std::string PosixPath(const char* windowsPath);

}  // namespace platform
