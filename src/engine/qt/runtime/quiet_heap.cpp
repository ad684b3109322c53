#include "engine/qt/runtime/quiet_heap.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

namespace {

// A look costs a walk of the free lists under each arena's lock: rare enough to be nothing, often enough to
// come soon after a batch.
constexpr auto kLookEvery = std::chrono::seconds(5);
// Less free heap than this is not worth a walk of the whole heap.
constexpr size_t kWorthReturning = size_t(32) << 20;
// The heap in use that moved less than this between two looks is quiet: nothing is being built or torn down.
constexpr size_t kQuiet = size_t(4) << 20;

size_t Distance(size_t a, size_t b) { return a > b ? a - b : b - a; }

}  // namespace

void ReturnQuietHeap() {
#if defined(__GLIBC__)
  std::thread([] {
    size_t lastUsed = 0;
    size_t usedAtReturn = 0;
    bool returned = false;
    for (;;) {
      std::this_thread::sleep_for(kLookEvery);
      const struct mallinfo2 heap = mallinfo2();
      const size_t used = heap.uordblks;
      const bool quiet = Distance(used, lastUsed) < kQuiet;
      lastUsed = used;
      // Handed back once per quiet spell: the free heap stays listed as free after it has gone back.
      if (quiet && heap.fordblks > kWorthReturning && (!returned || Distance(used, usedAtReturn) >= kQuiet)) {
        malloc_trim(0);
        returned = true;
        usedAtReturn = used;
      }
    }
  }).detach();
#endif
}

}  // namespace engine
