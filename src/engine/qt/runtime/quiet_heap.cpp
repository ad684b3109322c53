#include "engine/qt/runtime/quiet_heap.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#if defined(__GLIBC__) && __GLIBC_PREREQ(2, 33)
#define MERCHPANE_QUIET_HEAP 1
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
#if MERCHPANE_QUIET_HEAP
  std::thread([] {
    size_t lastUsed = 0;
    // The heap listed as free once the last was handed back: it stays listed so, and only more is worth a walk.
    size_t freeAfterReturn = 0;
    for (;;) {
      std::this_thread::sleep_for(kLookEvery);
      const struct mallinfo2 heap = mallinfo2();
      const size_t used = heap.uordblks;
      const bool quiet = Distance(used, lastUsed) < kQuiet;
      lastUsed = used;
      if (quiet && heap.fordblks > freeAfterReturn + kWorthReturning) {
        malloc_trim(0);
        freeAfterReturn = mallinfo2().fordblks;
      }
    }
  }).detach();
#endif
}

}  // namespace engine
