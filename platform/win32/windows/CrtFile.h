// The C run-time's file calls: on Windows the CRT's own, which already take
// Windows paths and modes and read text mode as the program expects.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace crt {

using ::fclose;
using ::feof;
using ::fgetc;
using ::fgets;
using ::FILE;
using ::fopen;
using ::fopen_s;
using ::fputs;
using ::fread;
using ::fseek;
using ::ftell;
using ::fwrite;
using ::remove;

}  // namespace crt
