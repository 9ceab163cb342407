// Everything of COM and OLE Automation that the program and the platform use.
#pragma once

#include "platform/com/Bstr.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Guid.h"
#include "platform/com/HResult.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Unknown.h"
#include "platform/com/Variant.h"
#include "platform/win32/Locale.h"
