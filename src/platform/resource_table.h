// Resources the executable carries; provided by the program's resources.
#pragma once

#include "platform/win_types.h"

const wchar_t* ResourceString(UINT id);
// A path the platform can load the icon from; null for an unknown id.
const char* ResourceIconPath(UINT id);
