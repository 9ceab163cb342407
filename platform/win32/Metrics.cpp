/*
 * Answers both icon metrics with a fixed 32; other indexes end the program.
 */
#include "platform/win32/Metrics.h"

#include <cstdio>
#include <cstdlib>

int GetSystemMetrics(int nIndex) {
  switch (nIndex) {
    case SM_CXICON:
    case SM_CYICON:
      return 32;
  }
  std::fprintf(stderr, "GetSystemMetrics: index %d is not supported\n", nIndex);
  std::abort();
}
