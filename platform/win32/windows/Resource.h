// The program's resources: Windows' own (user32).
#pragma once

#include <windows.h>
