/*
 * Answers FALSE for a null pointer too, before reading dwSize.
 */
#include "platform/win32/CommonControls.h"

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce) {
  return picce != nullptr && picce->dwSize == sizeof(INITCOMMONCONTROLSEX);
}
