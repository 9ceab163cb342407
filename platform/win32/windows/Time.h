// Windows' own file, error and time calls.
#pragma once

#include <windows.h>
