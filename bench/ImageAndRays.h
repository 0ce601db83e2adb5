// The optical model (g, b, B into `bench`) and the image figure, axis, lens plane and rays.
#pragma once

#include <array>
#include <cstdint>

void drawImageAndRays();

// One principal ray: from the ray start beside the object tip to the lens plane at lensY,
// then on by (run, rise) to x = 800 in the style afterLensStyle.
struct PrincipalRay {
    double lensY;
    double run;
    double rise;
    std::uint16_t afterLensStyle;
};
// The central ray, the focal ray and the third ray, in painting order, for the current
// `bench` with its derived values of this frame.
std::array<PrincipalRay, 3> principalRays();
