// How the engine lays out its sub-processes, decided before it starts.
#pragma once

class CefCommandLine;

namespace engine {

// Drops the zygote, which buys nothing with the sandbox off (it only speeds up
// sandboxed renderers), and lets pages share the running renderers, two at most.
// Switches the person set in the environment stand.
void ChooseProcessLayout(CefCommandLine& switches, bool sandboxOff);

}  // namespace engine
