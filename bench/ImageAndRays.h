// The optical model (g, b, B into `bench`) and the image figure, axis, lens plane and rays.
#pragma once

#include <array>
#include <cstdint>

// Writes this frame's objectDistance, imageDistance and imageHeight into `bench`.
void computeImageValues();
// Computes the image values and, when the image is virtual, draws its figure: upright on the
// object's side of the lens, with lighter fills than the object's. composeFrame calls it
// between the lens and the object, so that the object stands in front of its image.
void drawVirtualImage();
// Computes the image values, then draws the real image figure (when the image is real), the
// axis, the lens plane and the three rays.
void drawImageAndRays();

struct BenchPoint {
    double x;
    double y;
};
// Where the image's tip is drawn, from this frame's values: (L + b, A + B) below the axis for a
// real image, (L + b, A - B) above it for a virtual one. Meaningless when there is none.
BenchPoint imageTip();

// The line style of a ray's backward extension to a virtual image: 4 pixels on, 4 off.
inline constexpr std::uint16_t tracedBackStyle = 0xF0F0;

// One principal ray: from the ray start beside the object tip (X + 1, A - G) to the lens plane
// at lensY, then on by (run, rise) to x = 800 in the style afterLensStyle.
struct PrincipalRay {
    double lensY;
    double run;
    double rise;
    std::uint16_t afterLensStyle;
    // False only for the focal ray of an object standing in F: from there the ray through F
    // runs parallel to the lens plane and never meets it. It is then one solid line from the
    // ray start through F to (farX, farY), beyond the window's edge, with no part behind the lens.
    bool meetsLens = true;
    double farX = 0;
    double farY = 0;
    // For a virtual image: the ray's part behind the lens traced back, dashed, from the lens
    // plane to (backX, backY) at x = L + b, where the three extensions meet in the image's tip.
    bool tracedBack = false;
    double backX = 0;
    double backY = 0;
};
// The central ray, the focal ray and the third ray, in painting order, for the current
// `bench` with its derived values of this frame.
std::array<PrincipalRay, 3> principalRays();
