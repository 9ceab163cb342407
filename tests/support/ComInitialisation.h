// Balancing the COM initialisations that a test left on its thread.
#pragma once

#include "platform/com/ComRuntime.h"

namespace kxtest {

// Balances every COM initialisation left outstanding on this thread. The count
// is not readable, but each further initialisation says whether it was the
// first (S_OK) or not (S_FALSE), and one in the other model is not counted.
inline void UninitializeCom() {
  for (;;) {
    HRESULT result = CoInitialize(nullptr);
    if (result == S_OK) break;
    if (result == S_FALSE) CoUninitialize();
    CoUninitialize();
  }
  CoUninitialize();
}

}  // namespace kxtest
