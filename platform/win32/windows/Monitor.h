// Monitors and their work areas: Windows' own (user32).
#pragma once

#include <windows.h>
