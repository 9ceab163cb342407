// SAFEARRAY and its calls: Windows' own (oleaut32), as Variant.h includes them.
#pragma once

#include "platform/com/Variant.h"
