// Storing a real into an integer. (The surface's rule for coordinates, half away from zero,
// is the surface's own: pixelCoordinate.)
#pragma once

#include <cmath>

// The bench's rule for storing a real into an integer: to the nearest integer, an exact
// half to the even neighbour. Relies on the default rounding mode, which nothing changes.
inline int roundHalfEven(double value)
{
    return static_cast<int>(std::nearbyint(value));
}
