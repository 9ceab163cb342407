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
// - Names are ANSI on the Windows side and UTF-8 on the POSIX side. With
//   UTF-8 as the ANSI code page (see CodePage.h) a name reaches the file
//   system as it stands, byte for byte; in Windows-1252 it is translated.
// - Differs from Windows: a POSIX name may hold a backslash, which the Windows
//   side cannot tell from a separator, or end in a dot or a space, which
//   Windows drops (PathForm.h). WindowsNameProblem finds such names, so that
//   what offers folders (the folder browser, the batch mode) refuses them.
#pragma once

#include <string>
#include <string_view>

namespace platform {

std::string PosixPath(const char* windowsPath);

// Why a folder's POSIX path cannot be handed to the Windows side as it is, in
// words that follow the name ("holds a backslash, ..."), or nullptr when it
// can: a backslash would be read as a separator, with UTF-8 as the ANSI
// code page bytes that are not UTF-8 would come back from UTF-16 as other
// characters, naming another folder, and Windows would read a name ending
// in a dot or a space as another (PathForm.h).
const char* WindowsNameProblem(std::string_view posixPath);

// A path as this system's users write it, for what the program tells them:
// here with slashes, and a separator that joining doubled written once, so
// that "sim\\trains.xlsx" and "sim/\\trains.xlsx" are both "sim/trains.xlsx".
std::string ShownPath(std::string_view path);

}  // namespace platform
