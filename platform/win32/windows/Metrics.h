// System metrics: Windows' own (user32).
#pragma once

#include <windows.h>
