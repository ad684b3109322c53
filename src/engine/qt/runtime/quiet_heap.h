// A renderer frees what a batch of printed copies or a closed window held, but the C library keeps the freed
// heap for the renderer's next allocations and hands back only what lies free at the top of its arenas: after
// 200 labels the merchant's renderer kept some 70 MiB of free heap for the rest of the day. The engine's own
// code in its sub-processes never asks for it back, so a thread of the sub-process's own looks at the heap
// now and then and, once it has stopped changing with much of it free, hands the free part back.
#pragma once

namespace engine {

// In a sub-process, before the engine's own start; once.
void ReturnQuietHeap();

}  // namespace engine
