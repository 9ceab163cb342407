// The basic Windows data types: Windows' own, OLECHAR and OLESTR with them.
#pragma once

#include <windows.h>
#include <wtypesbase.h>
