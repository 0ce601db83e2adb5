// The image the lens forms and how it is constructed: the model values of this frame, the
// hanging image figure, the dash-dotted axis and lens plane, and three rays (yellow by default) from the
// object tip. The drawing order is the painting order: later lines cross earlier ones.
#include "bench/ImageAndRays.h"

#include "bench/OpticalModel.h"
#include "bench/Strokes.h"
#include "bench/TreeFigure.h"
#include "records/Appearance.h"
#include "records/BenchState.h"
#include "surface/Surface.h"

namespace {

// The lens plane line ends here, below the lower lens rim.
constexpr int lensPlaneBottom = 270;
// Rays and the axis run to one pixel past the window's last column.
constexpr int rightEnd = 800;
// The third ray meets the lens plane this far above the axis, whatever the object.
constexpr int thirdRayRise = 27;

void computeImage()
{
    const ImageValues values =
        imageValues(bench.lensX, bench.objectX, bench.objectHeight, bench.focalLength);
    bench.objectDistance = values.objectDistance;
    bench.imageDistance = values.imageDistance;
    bench.imageHeight = values.imageHeight;
}

void drawImageFigure()
{
    drawTreeFigure({bench.lensX + static_cast<double>(bench.imageDistance),
                    static_cast<double>(bench.axisY), bench.imageHeight, FigurePose::hanging});
}

// Its second point lies right of the window, so the dash-dot cycle is anchored at x 799.
void drawAxis()
{
    drawStroke(2, bench.axisY, static_cast<float>(799 + static_cast<double>(bench.imageDistance)),
               bench.axisY, palette().axis, dashDotStyle);
}

void drawLensPlane()
{
    drawStroke(bench.lensX, static_cast<float>(bench.axisY - bench.lensHeight / 2.0), bench.lensX,
               lensPlaneBottom, palette().lensPlane, dashDotStyle);
}

// Its part beyond the lens is relative to where the part before it ended, at each offset.
void drawRay(const PrincipalRay& ray)
{
    const std::uint32_t colour = palette().ray;
    for (const StrokeOffset& at : strokeOffsets()) {
        drawLine(bench.objectX + 1 + at.dx, bench.axisY - bench.objectHeight + at.dy,
                 bench.lensX + at.dx, static_cast<float>(ray.lensY) + at.dy, colour, plainLine,
                 solidStyle, bothAbsolute);
        drawLine(0, 0, static_cast<float>(ray.run), static_cast<float>(ray.rise), colour,
                 plainLine, ray.afterLensStyle, bothRelative);
    }
}

}  // namespace

std::array<PrincipalRay, 3> principalRays()
{
    const double a = bench.axisY;
    const double b = bench.imageDistance;
    const double heightB = bench.imageHeight;
    const double run = rightEnd - bench.lensX;
    const double h = focalRayDepth(bench.objectHeight, bench.focalLength, bench.objectDistance);
    // Meeting the lens plane at or beyond the rim counts as outside the lens.
    const bool outsideLens = h >= bench.lensHeight / 2.0;
    return {{
        {a, run, heightB / b * run, solidStyle},
        {a + h, run, 0, outsideLens ? dashDotStyle : solidStyle},
        {a - thirdRayRise, run, (heightB + thirdRayRise) / b * run, solidStyle},
    }};
}

void drawImageAndRays()
{
    computeImage();
    drawImageFigure();
    drawAxis();
    drawLensPlane();
    for (const PrincipalRay& ray : principalRays())
        drawRay(ray);
}
