// The blue biconvex lens, two circular arcs closed at the rims and flood-filled, and the
// object figure: the tree figure upright on the axis at objectX, objectHeight tall.
#include "bench/LensAndObject.h"

#include <cmath>
#include <cstdint>

#include "bench/Rounding.h"
#include "bench/TreeFigure.h"
#include "records/BenchState.h"
#include "records/PageRoles.h"
#include "surface/Surface.h"

namespace {

// Differs from black in its blue byte, so that the lens fill stops only at the lens outline
// and the figure fills never stop at it.
constexpr std::uint32_t lensOutline = 0xFF000002;
constexpr std::uint32_t lensBlue = 0xFF5A5AFF;
// The arcs are placed about this value, not about pi; the stored float is 3.1414999961853027.
constexpr float lensPi = 3.1415f;

}  // namespace

LensArcs lensArcs(int height, int radius)
{
    const int d = roundHalfEven(std::sqrt(radius * radius - std::pow(height / 2.0, 2.0)));
    const double s = height / static_cast<double>(2 * radius);
    const double theta = std::atan2(s, std::sqrt(1.0 - s * s));  // half angle of the chord
    const double p = lensPi;
    const double twoP = 2.0f * lensPi;
    return {d, static_cast<float>(p - theta), static_cast<float>(p + theta),
            static_cast<float>(twoP - theta), static_cast<float>(twoP + theta)};
}

void drawLens(int x, int height, int radius)
{
    const LensArcs arcs = lensArcs(height, radius);
    const int a = bench.axisY;
    // The left surface belongs to the circle right of the lens, and the other way round;
    // aspect 0 asks for the surface's default, a circle.
    drawCircle(static_cast<float>(x + arcs.centreOffset), a, radius, lensOutline, 0,
               arcs.leftStart, arcs.leftEnd, false, pointAbsolute);
    drawCircle(static_cast<float>(x - arcs.centreOffset), a, radius, lensOutline, 0,
               arcs.rightStart, arcs.rightEnd, false, pointAbsolute);
    floodFill(x, a, lensBlue, lensOutline, pointAbsolute);
}

void drawObject()
{
    setPages(compositionPage, displayPage);
    drawTreeFigure({static_cast<double>(bench.objectX), static_cast<double>(bench.axisY),
                    bench.objectHeight, FigurePose::upright});
}
