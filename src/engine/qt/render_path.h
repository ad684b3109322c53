// Which way pages reach the screen, decided before the engine starts.
#pragma once

namespace engine {

// On a display without hardware rendering the GPU path only costs time and
// memory: take the software path there. A choice the person made in the
// environment stands. Also drops the zygote, which buys nothing with the
// sandbox off (the zygote only speeds up sandboxed renderers), and lets pages
// that fit in a running renderer share it.
void ChooseRenderPath(bool sandboxOff);

}  // namespace engine
