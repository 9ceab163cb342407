#include "platform/mfc/ControlContainer.h"

void AfxEnableControlContainer() {}
