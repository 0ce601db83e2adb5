// The two rounding rules of the system, which are never mixed.
#pragma once

#include <cmath>

// The bench's rule for storing a real into an integer: to the nearest integer, an exact
// half to the even neighbour. Relies on the default rounding mode, which nothing changes.
inline int roundHalfEven(double value)
{
    return static_cast<int>(std::nearbyint(value));
}

// The surface's rule for the float coordinates it receives: half away from zero.
inline int roundHalfAway(float value)
{
    return static_cast<int>(std::round(value));
}
