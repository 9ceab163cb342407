#include "tests/support/PlatformState.h"

#include "platform/com/ClassRegistry.h"
#include "platform/com/Com.h"
#include "tests/support/ComInitialisation.h"

namespace kxtest {

// On Windows the platform's records are the system's: the class objects a
// test registered, COM's initialisation of this thread, the last error.
void ResetPlatformState() {
  platform::RevokeAllComClasses();
  UninitializeCom();
  SetLastError(ERROR_SUCCESS);
}

}  // namespace kxtest
