// Not enough memory for the window: said in one line, before the window's libraries fail
// in ways of their own (the graphics driver crashes, aborts or prints pages when its
// allocations fail), and at any later time as one line and status 1.
#pragma once

#include <string>

// False, with why, when the process cannot map the address space that opening the window
// takes (for instance under a low `ulimit -v`).
bool enoughMemoryToStart(std::string& why);

// From now on an allocation that fails ends the process with one line on stderr naming
// programName, and status 1.
void endOnMemoryExhaustion(const std::string& programName);
