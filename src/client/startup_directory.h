// The current directory as it was when the process started.
#pragma once

#include <string>

// Empty when the directory could not be read.
std::string StartupDirectory();
void CaptureStartupDirectory();
