// How the bench draws what it constructs: the default picture, or the contrast mode for a
// projector at the back of a room, a greyscale print and low vision (off unless chosen).
// Both have the same geometry: the contrast mode only widens the lines and darkens colours,
// so that rays, axis and marks stand at least 3:1 and labels at least 4.5:1 against the bench.
#pragma once

#include <cstdint>

struct Palette {
    std::uint32_t ray;        // the three principal rays
    std::uint32_t axis;       // the optical axis
    std::uint32_t lensPlane;  // the lens plane and the lens's tick
    std::uint32_t mark;       // the dimension lines
    std::uint32_t label;      // the measurements' labels (g, b, f, F, F', G, B)
    int stroke;               // page pixels across each of those lines
};

struct Appearance {
    bool contrast = false;
};

extern Appearance appearance;

// The palette of the current appearance.
const Palette& palette();
