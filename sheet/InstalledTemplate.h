// The template that `make install` puts beside the program, for a conversion
// started where no Empty.xlsx lies (from the desktop menu, in the home folder).
#pragma once

#include <string>

// PREFIX/bin/kestrix has it as PREFIX/share/kestrix/Empty.xlsx; empty when the
// program stands in no bin folder or no such file is there.
std::string InstalledTemplate();
