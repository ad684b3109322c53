// Which way pages reach the screen, decided before the engine starts.
#pragma once

namespace engine {

// On a display without hardware rendering the GPU path only costs time and
// memory: take the software path there. A choice the person made in the
// environment stands.
void ChooseRenderPath();

}  // namespace engine
