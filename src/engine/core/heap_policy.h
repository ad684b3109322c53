// How the C library's heap gives memory back, in every process of the engine.
#pragma once

namespace engine {

// Fixes the heap's mmap and trim thresholds at the C library's defaults, unless the person set either in
// the environment. Left dynamic, both rise for good once a large block is freed, and what a busy hour
// frees afterwards stays in the heap for the rest of the day.
void ReturnFreedHeapPromptly();

}  // namespace engine
