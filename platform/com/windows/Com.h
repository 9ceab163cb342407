// Everything of COM and OLE Automation that the program and the platform use:
// Windows' own (ole32 and oleaut32).
#pragma once

#include <windows.h>

#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"
