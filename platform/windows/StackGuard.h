// The stack protector's guard for the Windows programs (StackGuard.cpp), which seeds the guard
// with this before any C++ constructor runs.
#pragma once

#include <cstdint>

// A new guard from the system's random number generator, its low byte zero.
std::uintptr_t drawStackGuard();
