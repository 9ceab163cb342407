// The program's version text, from the version block of its own file.
#pragma once

// Sets VersionText to "major.minor.patch" of the file version; "?" when the
// file carries no readable version block.
void ReadVersion();
