// Version information of a file and the program's own file name: Windows' own (version.dll, kernel32).
#pragma once

#include <windows.h>
#include <winver.h>
