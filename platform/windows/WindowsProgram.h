// The Windows program once its command line asks for a run: the run's language and modes, the
// window with its menu and its screen readers' tree, and the program on a thread of its own
// while the calling thread looks after the window.
#pragma once

#include "app/CommandLine.h"

// Returns only as WindowsBackend::run does; the program ends the process itself.
int runWindowsProgram(const CommandLine& line);
