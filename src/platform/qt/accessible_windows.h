// How the program's own windows present themselves to screen readers.
#pragma once

// Every plain top-level window of the program (the frame, popups) is a frame named by its caption, as a
// screen reader expects of an application window; the toolkit would present it as an unnamed filler.
void InstallWindowAccessibility();
