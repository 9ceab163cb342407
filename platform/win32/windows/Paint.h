// Painting and icons drawn: Windows' own (user32).
#pragma once

#include <windows.h>
