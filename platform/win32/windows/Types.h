// The basic Windows data types: Windows' own.
#pragma once

#include <windows.h>
