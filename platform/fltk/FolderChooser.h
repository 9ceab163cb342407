// The folder browser: FLTK's own directory chooser (drawn by FLTK, so it
// needs nothing beyond the X display), with its edit field for the folder's
// name and its button for a new folder. It starts in the home directory, the
// desktop's stand-in, and runs modally until the user picks an existing
// folder or cancels. A name typed into the edit field is taken in the shown
// folder; one that names no folder is refused with a beep and the chooser
// stays. So is a folder that the Windows side cannot name (a backslash in its
// path, see platform::WindowsNameProblem), with a message saying why.
#pragma once

#include <optional>
#include <string>

#include "platform/win32/Types.h"

namespace platform {

// The picked folder's absolute path in ANSI without a trailing separator, or
// nullopt when the user cancelled. Only BIF_RETURNONLYFSDIRS, BIF_EDITBOX and
// BIF_NEWDIALOGSTYLE are supported in flags; others abort with a message.
std::optional<std::string> ChooseFolder(const std::string& ansiTitle, UINT flags);

}  // namespace platform
