#include "platform/entry/Entry.h"

#include <pthread.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/mfc/CWinApp.h"

namespace {

// The user-interface thread's stack, as a Windows program's linker setting
// would reserve it: every command nests one more modal dialog generation on
// it, and 10,000 generations must fit. A generation of a small dialog takes
// about 1.5 KiB in a sanitizer build; 1 GiB leaves a margin of far more than
// ten times for larger dialogs and handlers. Reserved only: pages cost memory
// when touched.
constexpr std::size_t kUiStackSize = std::size_t{1} << 30;
// Under a limit of the address space (ulimit -v) the stack takes at most an
// eighth of it, halving down to this: still more than 10,000 generations need.
constexpr std::size_t kSmallestUiStack = std::size_t{32} << 20;

struct UiThread {
  CWinApp* app;
  int exitCode;
};

void* RunUiThread(void* arg) {
  auto* thread = static_cast<UiThread*>(arg);
  // A dialog-based program lives inside InitInstance's modal loops; with no
  // window left afterwards there is no message loop to run, whatever
  // InitInstance returned.
  thread->app->InitInstance();
  thread->exitCode = thread->app->ExitInstance();
  return nullptr;
}

[[noreturn]] void Fail(const char* what) {
  std::perror(what);
  std::abort();
}

// The largest reservation that the address-space limit leaves room for, from
// kUiStackSize down to kSmallestUiStack; its size in size.
void* ReserveUiStack(std::size_t& size) {
  size = kUiStackSize;
  struct rlimit limit;
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
    while (size > kSmallestUiStack && size > limit.rlim_cur / 8) size /= 2;
  for (;; size /= 2) {
    void* stack =
        mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
    if (stack != MAP_FAILED || size <= kSmallestUiStack) return stack;
  }
}

}  // namespace

int AfxWinMain(int, char**) {
  CWinApp* app = AfxGetApp();
  if (app == nullptr) {
    std::fprintf(stderr, "AfxWinMain: the program has no application object\n");
    std::abort();
  }
  std::size_t stackSize = 0;
  void* stack = ReserveUiStack(stackSize);
  if (stack == MAP_FAILED) Fail("AfxWinMain: reserving the user-interface stack");
  // A guard page at the far end turns an overflow into a clean fault.
  if (mprotect(stack, static_cast<std::size_t>(sysconf(_SC_PAGESIZE)), PROT_NONE) != 0) {
    Fail("AfxWinMain: guarding the user-interface stack");
  }
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstack(&attr, stack, stackSize);
  UiThread thread{app, 0};
  pthread_t id;
  if (pthread_create(&id, &attr, &RunUiThread, &thread) != 0) Fail("AfxWinMain: starting the user-interface thread");
  pthread_attr_destroy(&attr);
  pthread_join(id, nullptr);
  munmap(stack, stackSize);
  return thread.exitCode;
}
