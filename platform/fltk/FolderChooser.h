// The folder browser: the shell's new-style browser with an edit box, drawn
// with FLTK widgets: the title above a tree of the file system's folders, an
// edit field "Folder:" holding the chosen folder's path, and the buttons
// "Make New Folder", "OK" and "Cancel". What the user types into the field
// stays as typed (nothing completes it); Enter or OK picks the folder it
// names, a relative name taken in the folder selected in the tree. A text
// that names no existing folder is refused with a beep and the browser stays.
// A folder that the Windows side cannot name (a backslash in its name, see
// platform::WindowsNameProblem) is neither listed nor taken: typed, it is
// refused with a message saying why (what is listed and taken:
// platform/render/BrowserFolders.h). Escape, Cancel and the close box cancel.
//
// Differs from Windows: the caption is "Browse For Folder" and the tree's top
// is the file system's root (there is no desktop with its virtual folders);
// hidden folders (names beginning with '.') are not listed. The browser
// starts in the folder it answered last in this process when that still
// exists, else in the working directory; the program's only answer is its
// simulation folder, so that is where a second browsing starts. "Make New
// Folder" makes "New Folder" (or "New Folder (2)", ...) in the selected
// folder and selects it; it is renamed only in a file manager, not in place.
#pragma once

#include <optional>
#include <string>

#include "platform/win32/Types.h"

namespace platform {

// The picked folder's absolute path in ANSI without a trailing separator, or
// nullopt when the user cancelled. Only BIF_RETURNONLYFSDIRS, BIF_EDITBOX and
// BIF_NEWDIALOGSTYLE are supported in flags; others abort with a message.
// The browser opens centred over `over`, its owner's place on the screen, as
// the shell places it; without an owner, centred on the screen.
std::optional<std::string> ChooseFolder(const std::string& ansiTitle, UINT flags, const std::optional<RECT>& over);

}  // namespace platform
