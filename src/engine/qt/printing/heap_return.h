// The C library keeps the heap a process has freed for its next allocations and hands back to the system
// only what lies free at the top of its arenas. A print frees a great deal in a short time, scattered among
// what stays: a batch of 200 labels left some 180 MiB of free heap in the browser process, a long list's
// print its PDF's copies; kept for the rest of the day, though nothing prints. Once prints have been quiet
// for a moment, the free heap goes back.
#pragma once

#include <memory>

namespace engine {

class HeapReturn {
 public:
  // How long after the last print has ended the free heap is handed back: batches come in bursts. Once more
  // a while later, for what the engine lets go only after the pages and renderers of the prints have gone.
  static constexpr int kQuietMs = 3000;
  static constexpr int kLaterMs = 30000;

  // Held by a print while it runs; when the last holder has gone and none has come for kQuietMs, the free
  // heap is handed back, on a thread of its own (it holds each arena for a moment).
  using Hold = std::shared_ptr<void>;
  static Hold Printing();

  // How many times the heap has been handed back, for the tests.
  static int Returned();
};

}  // namespace engine
