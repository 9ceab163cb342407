// Windows, their messages and classes: Windows' own (user32).
#pragma once

#include <windows.h>
