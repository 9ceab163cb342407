#include "tests/support/PlatformState.h"

#include "platform/com/ClassRegistry.h"
#include "platform/com/Com.h"

namespace kxtest {

// On Windows the platform's records are the system's: the class objects a
// test registered, COM's initialisation of this thread, the last error.
void ResetPlatformState() {
  platform::RevokeAllComClasses();
  // Balances every initialisation left outstanding: each further one says
  // whether it was the first (S_OK) or not (S_FALSE).
  for (;;) {
    HRESULT result = CoInitialize(nullptr);
    if (result == S_OK) break;
    if (result == S_FALSE) CoUninitialize();
    CoUninitialize();
  }
  CoUninitialize();
  SetLastError(ERROR_SUCCESS);
}

}  // namespace kxtest
