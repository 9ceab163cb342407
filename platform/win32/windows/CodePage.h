// Code pages: Windows' own. The program's manifest makes the ANSI code page UTF-8.
#pragma once

#include <windows.h>
