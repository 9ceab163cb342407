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

// The size class of a text's block (its prefix, its bytes and its NUL): the
// number of kStep bytes it takes, less one.
constexpr std::size_t ClassOf(std::size_t textBytes) {
  return (kPrefixBytes + textBytes + sizeof(OLECHAR) - 1) / kStep;
}
// The longest text, in units, whose block is of a kept size.
constexpr UINT kLongestKept = (kClasses * kStep - kPrefixBytes - sizeof(OLECHAR)) / sizeof(OLECHAR);
static_assert(ClassOf(kLongestKept * sizeof(OLECHAR)) == kClasses - 1 &&
              ClassOf((kLongestKept + 1) * sizeof(OLECHAR)) == kClasses);

// Plain thread-local data, so that it stays usable while the thread's other
// objects are destroyed. A thread's cache is first unused, then open once its
// closer is registered (with the first block it keeps), then closed: late frees
// go straight to the heap. room is kKept while the cache is open and 0
// otherwise, so that one comparison sends every give to the slow path but
// those an open cache has room for.
// Pays: see doc/performance.md (BSTR cache).
enum class CacheState : unsigned char { Unused, Open, Closed };
struct BlockCache {
  std::size_t counts[kClasses];
  void* blocks[kClasses][kKept];
  std::size_t room;
  CacheState state;
};
thread_local BlockCache threadCache;

// Returns the kept blocks to the heap when the thread ends.
struct CacheCloser {
  ~CacheCloser() {
    BlockCache& cache = threadCache;
    cache.room = 0;
    cache.state = CacheState::Closed;
    for (std::size_t size = 0; size < kClasses; ++size) {
      for (; cache.counts[size] > 0; --cache.counts[size]) {
        void* block = cache.blocks[size][cache.counts[size] - 1];
        ASAN_UNPOISON_MEMORY_REGION(block, (size + 1) * kStep);
        std::free(block);
      }
    }
  }
};

std::uint32_t* PrefixOf(BSTR bstr) {
  return reinterpret_cast<std::uint32_t*>(reinterpret_cast<char*>(bstr) - kPrefixBytes);
}

// Makes block the string of ui units from psz (zeros when NULL). A text is
// copied in two overlapping moves of 4, 8 or 16 bytes, or a run of 16 and a
// last overlapping one, without a call to memcpy.
// Pays: see doc/performance.md (BSTR copies).
inline BSTR Filled(char* block, const OLECHAR* psz, UINT ui) {
  const std::uint32_t bytes = ui * std::uint32_t{sizeof(OLECHAR)};
  std::memcpy(block, &bytes, kPrefixBytes);
  char* text = block + kPrefixBytes;
  reinterpret_cast<BSTR>(text)[ui] = 0;
  const char* from = reinterpret_cast<const char*>(psz);
  // Copies of a constant size, which the compiler makes plain loads and stores.
  if (psz == nullptr) {
    std::memset(text, 0, bytes);
  } else if (bytes >= 16) {
    for (std::size_t at = 0; at < bytes - 16; at += 16) std::memcpy(text + at, from + at, 16);
    std::memcpy(text + bytes - 16, from + bytes - 16, 16);
  } else if (bytes >= 8) {
    std::memcpy(text, from, 8);
    std::memcpy(text + bytes - 8, from + bytes - 8, 8);
  } else if (bytes >= 4) {
    std::memcpy(text, from, 4);
    std::memcpy(text + bytes - 4, from + bytes - 4, 4);
  } else if (bytes != 0) {
    std::memcpy(text, from, 2);
  }
  return reinterpret_cast<BSTR>(text);
}

// The slow paths out of line.
// Pays: see doc/performance.md (BSTR cache).
[[gnu::noinline]] BSTR AllocatedSlowly(const OLECHAR* psz, UINT ui) {
  // The byte length must fit the 32-bit prefix.
  if (ui > (std::numeric_limits<std::uint32_t>::max() - kPrefixBytes - sizeof(OLECHAR)) / sizeof(OLECHAR))
    return nullptr;
  const std::size_t bytes = std::size_t{ui} * sizeof(OLECHAR);
  const std::size_t size = ClassOf(bytes);
  // A block that may be kept later is made the size of its class.
  char* block =
      static_cast<char*>(std::malloc(size < kClasses ? (size + 1) * kStep : kPrefixBytes + bytes + sizeof(OLECHAR)));
  if (!block) return nullptr;
  return Filled(block, psz, ui);
}

// A block taken on another thread may be kept here: all blocks of a size are alike.
[[gnu::noinline]] void FreedSlowly(void* block, std::size_t size) {
  BlockCache& cache = threadCache;
  if (size < kClasses && cache.state == CacheState::Unused) {
    static thread_local CacheCloser closer;
    cache.state = CacheState::Open;
    cache.room = kKept;
  }
  if (size >= kClasses || cache.state == CacheState::Closed || cache.counts[size] == kKept) {
    std::free(block);
    return;
  }
  ASAN_POISON_MEMORY_REGION(block, (size + 1) * kStep);
  cache.blocks[size][cache.counts[size]++] = block;
}

}  // namespace

BSTR SysAllocString(const OLECHAR* psz) {
  if (!psz) return nullptr;
  UINT length = 0;
  while (psz[length]) ++length;
  return SysAllocStringLen(psz, length);
}

BSTR SysAllocStringLen(const OLECHAR* psz, UINT ui) {
  if (ui <= kLongestKept) {
    const std::size_t size = ClassOf(std::size_t{ui} * sizeof(OLECHAR));
    BlockCache& cache = threadCache;
    // A closed cache keeps nothing, so its shelves are empty.
    if (std::size_t count = cache.counts[size]; count != 0) {
      cache.counts[size] = --count;
      char* block = static_cast<char*>(cache.blocks[size][count]);
      ASAN_UNPOISON_MEMORY_REGION(block, (size + 1) * kStep);
      return Filled(block, psz, ui);
    }
  }
  return AllocatedSlowly(psz, ui);
}

void SysFreeString(BSTR bstrString) {
  if (!bstrString) return;
  const std::size_t size = ClassOf(SysStringByteLen(bstrString));
  void* block = PrefixOf(bstrString);
  if (size < kClasses) {
    BlockCache& cache = threadCache;
    if (const std::size_t count = cache.counts[size]; count < cache.room) {
      ASAN_POISON_MEMORY_REGION(block, (size + 1) * kStep);
      cache.blocks[size][count] = block;
      cache.counts[size] = count + 1;
      return;
    }
  }
  FreedSlowly(block, size);
}
