// The template installed with the program, for a conversion started where no
// Empty.xlsx lies (from the desktop or Start menu, or in another folder).
#pragma once

#include <string>

// PREFIX/bin/kestrix (`make install`, the Debian package) has it as
// PREFIX/share/kestrix/Empty.xlsx; a program in any other folder (Windows'
// zip and Program Files\Kestrix) has it beside itself. Empty when no such
// file is there.
std::string InstalledTemplate();
