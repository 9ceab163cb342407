/*
 * Ties the application's name, class identifier and start function together in one registration,
 * and hands its result straight back.
 */
#include "platform/spreadsheet/Install.h"

#include "platform/com/ClassRegistry.h"
#include "platform/com/ComRuntime.h"
#include "platform/spreadsheet/ApplicationFactory.h"

HRESULT InstallSpreadsheetApplication() {
  return platform::RegisterComClass(OLESTR("Excel.Application"), kSpreadsheetApplicationClass, CLSCTX_LOCAL_SERVER,
                                    StartSpreadsheetApplication);
}
