// COM and OLE Automation: Windows' own (ole32 and oleaut32), as Variant.h includes them.
#pragma once

#include "platform/com/Variant.h"
