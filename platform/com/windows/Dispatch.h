// COM and OLE Automation: Windows' own (ole32 and oleaut32).
#pragma once

#include <ole2.h>
#include <oleauto.h>
