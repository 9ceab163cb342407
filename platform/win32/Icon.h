// Icons. LoadIconA finds the program's RT_GROUP_ICON resource and decodes its
// images (platform/win32/IconFile.h); the handle stays valid for the life of
// the process (a shared icon, as LoadIcon's are on Windows). Only resource ids
// are supported as names (MAKEINTRESOURCEA); hInstance is the program's and is
// not looked at. NULL when the resource is missing or cannot be decoded.
#pragma once

#include <vector>

#include "platform/win32/IconFile.h"
#include "platform/win32/Types.h"

#define ERROR_RESOURCE_NAME_NOT_FOUND 1814

HICON LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName);

namespace platform {

// The images of an icon, in the order of its resource (empty for an unknown handle).
const std::vector<IconImage>& GetIconImages(HICON icon);

}  // namespace platform
