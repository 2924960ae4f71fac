#pragma once

#include "main/ProgramOptions.h"

// One run of the program with its options: the window (or the offscreen surface), the audio,
// the desktop host and ad stand-ins, the game's launch, and the frame loop until the window is
// closed or the asked game time has passed. Answers the process exit status: 0 done, 1 a
// failure (a screenshot that could not be written), 2 no display without --headless.
int runDesktop(const ProgramOptions& options);
