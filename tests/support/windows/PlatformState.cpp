#include "tests/support/PlatformState.h"

#include "platform/com/ClassRegistry.h"
#include "platform/com/Com.h"
#include "platform/win32/Renderer.h"
#include "tests/support/ComInitialisation.h"

namespace kxtest {

// On Windows the platform's records are the system's, but for the renderer
// (none): the class objects a test registered, COM's initialisation of this
// thread, the last error.
void ResetPlatformState() {
  platform::SetRenderer(nullptr);
  platform::RevokeAllComClasses();
  UninitializeCom();
  SetLastError(ERROR_SUCCESS);
}

}  // namespace kxtest
