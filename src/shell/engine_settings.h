// What the program tells the engine of itself as it starts.
#pragma once

#include "engine/cef_types.h"

CefSettings EngineSettings();
