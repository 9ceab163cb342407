// Which folders the shell's new-style folder browser lists and which it takes,
// whatever toolkit draws it: its tree lists no hidden folder (a name beginning
// with '.') and none that the Windows side cannot name (see
// platform::WindowsNameProblem); its edit field takes the existing folder that
// a typed text names.
#pragma once

#include <optional>
#include <string>

namespace platform {

// Whether the tree lists a folder of this name.
bool OfferedInTree(const std::string& name);

// The one place where an answer is accepted: the text of the edit field
// (UTF-8), relative names taken in shownFolder. The folder's absolute,
// normalised path without a trailing separator (UTF-8), or nullopt when the
// text names no existing folder.
std::optional<std::string> AcceptedFolder(const std::string& typed, const std::string& shownFolder);

}  // namespace platform
