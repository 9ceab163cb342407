#include "platform/com/Bstr.h"

#include <sanitizer/asan_interface.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

constexpr std::size_t kPrefixBytes = sizeof(std::uint32_t);

// Like Windows, the run time keeps freed short strings for reuse: every cell
// operation sends and receives a few of them, and a heap round trip would cost
// more than the rest of the call. Blocks are sized in steps of kStep bytes; each
// thread keeps up to kKept blocks of each of kClasses sizes. Kept blocks are
// poisoned, so that AddressSanitizer still reports a use after SysFreeString
// (a second SysFreeString included, as it reads the length prefix).
constexpr std::size_t kStep = 32;
constexpr std::size_t kClasses = 8;
constexpr std::size_t kKept = 16;

std::size_t BlockBytes(std::size_t textBytes) { return kPrefixBytes + textBytes + sizeof(OLECHAR); }
std::size_t ClassOf(std::size_t blockBytes) { return (blockBytes + kStep - 1) / kStep - 1; }

struct Shelf {
  void* blocks[kKept];
  std::size_t count;
};

// Plain thread-local data, so that it stays usable while the thread's other
// objects are destroyed. A thread's cache is first unused, then open once its
// closer is registered (with the first block it keeps), then closed: late frees
// go straight to the heap.
enum class CacheState : unsigned char { Unused, Open, Closed };
struct BlockCache {
  Shelf shelves[kClasses];
  CacheState state;
};
thread_local BlockCache threadCache;

// Returns the kept blocks to the heap when the thread ends.
struct CacheCloser {
  ~CacheCloser() {
    for (std::size_t size = 0; size < kClasses; ++size) {
      Shelf& shelf = threadCache.shelves[size];
      for (; shelf.count > 0; --shelf.count) {
        ASAN_UNPOISON_MEMORY_REGION(shelf.blocks[shelf.count - 1], (size + 1) * kStep);
        std::free(shelf.blocks[shelf.count - 1]);
      }
    }
    threadCache.state = CacheState::Closed;
  }
};

// The slow paths out of line, so that the usual take and give need no stack frame.
[[gnu::noinline]] void* HeapBlock(std::size_t blockBytes) {
  const std::size_t size = ClassOf(blockBytes);
  // A block that may be kept later is made the size of its class.
  return std::malloc(size < kClasses ? (size + 1) * kStep : blockBytes);
}

[[gnu::noinline]] void GiveBlockSlowly(void* block, std::size_t size) {
  BlockCache& cache = threadCache;
  if (cache.state == CacheState::Unused) {
    static thread_local CacheCloser closer;
    cache.state = CacheState::Open;
  }
  Shelf& shelf = cache.shelves[size];
  if (cache.state == CacheState::Closed || shelf.count == kKept) {
    std::free(block);
    return;
  }
  ASAN_POISON_MEMORY_REGION(block, (size + 1) * kStep);
  shelf.blocks[shelf.count++] = block;
}

void* TakeBlock(std::size_t blockBytes) {
  const std::size_t size = ClassOf(blockBytes);
  // A closed cache keeps nothing, so its shelves are empty.
  if (size >= kClasses || threadCache.shelves[size].count == 0) return HeapBlock(blockBytes);
  Shelf& shelf = threadCache.shelves[size];
  void* block = shelf.blocks[--shelf.count];
  ASAN_UNPOISON_MEMORY_REGION(block, (size + 1) * kStep);
  return block;
}

// A block taken on another thread may be kept here: all blocks of a size are alike.
void GiveBlock(void* block, std::size_t blockBytes) {
  const std::size_t size = ClassOf(blockBytes);
  if (size >= kClasses) {
    std::free(block);
    return;
  }
  BlockCache& cache = threadCache;
  Shelf& shelf = cache.shelves[size];
  if (cache.state != CacheState::Open || shelf.count == kKept) {
    GiveBlockSlowly(block, size);
    return;
  }
  ASAN_POISON_MEMORY_REGION(block, (size + 1) * kStep);
  shelf.blocks[shelf.count++] = block;
}

std::uint32_t* PrefixOf(BSTR bstr) {
  return reinterpret_cast<std::uint32_t*>(reinterpret_cast<char*>(bstr) - kPrefixBytes);
}

}  // namespace

BSTR SysAllocString(const OLECHAR* psz) {
  if (!psz) return nullptr;
  UINT length = 0;
  while (psz[length]) ++length;
  return SysAllocStringLen(psz, length);
}

BSTR SysAllocStringLen(const OLECHAR* psz, UINT ui) {
  // The byte length must fit the 32-bit prefix.
  if (ui > (std::numeric_limits<std::uint32_t>::max() - kPrefixBytes - sizeof(OLECHAR)) / sizeof(OLECHAR))
    return nullptr;
  const std::size_t bytes = std::size_t{ui} * sizeof(OLECHAR);
  char* block = static_cast<char*>(TakeBlock(BlockBytes(bytes)));
  if (!block) return nullptr;
  const std::uint32_t prefix = static_cast<std::uint32_t>(bytes);
  std::memcpy(block, &prefix, kPrefixBytes);
  BSTR text = reinterpret_cast<BSTR>(block + kPrefixBytes);
  // The NUL first, so that the copy, which returns text, ends the call.
  text[ui] = 0;
  return static_cast<BSTR>(psz ? std::memcpy(text, psz, bytes) : std::memset(text, 0, bytes));
}

void SysFreeString(BSTR bstrString) {
  if (bstrString) GiveBlock(PrefixOf(bstrString), BlockBytes(SysStringByteLen(bstrString)));
}
