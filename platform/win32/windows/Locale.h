// Locale identifiers: Windows' own.
#pragma once

#include <windows.h>
