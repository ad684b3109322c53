// A freed burst of mid-sized blocks goes back to the system, also after a large block was freed first.
#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/core/heap_policy.h"

namespace {

// Keeps the compiler from leaving out an allocation whose contents nobody reads.
void* volatile sink = nullptr;

// Bytes the main heap still holds, free, after the burst: what an idle client keeps for nothing.
size_t KeptAfterABurst() {
  // Like a big image or script buffer freed early in the day (the C library lets it move the thresholds
  // up to 32 MiB).
  void* large = std::malloc(16 << 20);
  std::memset(large, 1, 16 << 20);
  sink = large;
  std::free(large);
  std::vector<void*> blocks;
  for (int i = 0; i < 64; ++i) {
    blocks.push_back(std::malloc(256 << 10));
    std::memset(blocks.back(), 1, 256 << 10);
    sink = blocks.back();
  }
  for (void* block : blocks) std::free(block);
  return mallinfo2().fordblks;
}

// Each case runs in a child process of its own: heap settings last for the process.
void Expect(bool policy, const char* personsSetting, bool keepsTheBurst) {
  EXPECT_EXIT(
      {
        if (personsSetting) setenv("MALLOC_TRIM_THRESHOLD_", personsSetting, 1);
        if (policy) engine::ReturnFreedHeapPromptly();
        const size_t kept = KeptAfterABurst();
        _exit((kept > (8u << 20)) == keepsTheBurst ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "")
      << "policy " << policy << ", person's setting " << (personsSetting ? personsSetting : "none");
}

TEST(HeapPolicy, GivesAFreedBurstBackUnlessThePersonSetTheHeap) {
  Expect(false, nullptr, true);   // the C library alone keeps it: the case the policy is for
  Expect(true, nullptr, false);
  Expect(true, "134217728", true);  // the person's own choice stands
}

}  // namespace
