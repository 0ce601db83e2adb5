// The end of the program when its X display goes away under it: the X server ended (a
// logout) or the connection to a remote session broke. Kept apart so that the X headers
// are seen by DisplayLoss.cpp alone.
#pragma once

#include <string>

// From now on a broken connection to the X server ends the process at once with one line
// on stderr, naming programName and the display, and status 1. Call once the window is open.
void endOnDisplayLoss(const std::string& programName);
