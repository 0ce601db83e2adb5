// The image the lens forms and how it is constructed: the model values of this frame, the
// hanging image figure, the dash-dotted axis and lens plane, and three rays (yellow by default) from the
// object tip. The drawing order is the painting order: later lines cross earlier ones.
// With the object inside the focal length the image is virtual: the rays diverge behind the
// lens and their backward extensions meet in the tip of an upright image on the object's side.
#include "bench/ImageAndRays.h"

#include <cmath>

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
// The focal ray of an object in F is drawn this many times its step from the ray start to F,
// which takes it beyond the window's edge.
constexpr double farReach = 800;

ImageKind imageKindNow() { return imageKind(bench.objectDistance, bench.focalLength); }

void drawImageFigure(FigurePose pose, FigureFill fill)
{
    drawTreeFigure({bench.lensX + static_cast<double>(bench.imageDistance),
                    static_cast<double>(bench.axisY), bench.imageHeight, pose, fill});
}

// Its second point lies right of the window (799 + b for a real image, as far past the edge
// without one), so the dash-dot cycle is anchored at x 799.
void drawAxis()
{
    const double b = imageKindNow() == ImageKind::real ? bench.imageDistance : rightEnd;
    drawStroke(2, bench.axisY, static_cast<float>(799 + b), bench.axisY, palette().axis,
               dashDotStyle);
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
    const float startX = bench.objectX + 1;
    const float startY = bench.axisY - bench.objectHeight;
    for (const StrokeOffset& at : strokeOffsets()) {
        if (!ray.meetsLens) {
            drawLine(startX + at.dx, startY + at.dy, static_cast<float>(ray.farX) + at.dx,
                     static_cast<float>(ray.farY) + at.dy, colour, plainLine, solidStyle, bothAbsolute);
            continue;
        }
        drawLine(startX + at.dx, startY + at.dy, bench.lensX + at.dx,
                 static_cast<float>(ray.lensY) + at.dy, colour, plainLine, solidStyle, bothAbsolute);
        drawLine(0, 0, static_cast<float>(ray.run), static_cast<float>(ray.rise), colour,
                 plainLine, ray.afterLensStyle, bothRelative);
        if (ray.tracedBack)
            drawLine(bench.lensX + at.dx, static_cast<float>(ray.lensY) + at.dy,
                     static_cast<float>(ray.backX) + at.dx, static_cast<float>(ray.backY) + at.dy,
                     colour, plainLine, tracedBackStyle, bothAbsolute);
    }
}

// The object in F: every ray from its tip leaves the lens parallel to the central one, whose
// slope is G / g; the ray through F never reaches the lens.
std::array<PrincipalRay, 3> parallelRays()
{
    const double a = bench.axisY;
    const double run = rightEnd - bench.lensX;
    const double rise = static_cast<double>(bench.objectHeight) / bench.objectDistance * run;
    const double startX = bench.objectX + 1;
    const double startY = a - bench.objectHeight;
    const double focusX = bench.lensX - bench.focalLength;
    PrincipalRay focal{a, 0, 0, solidStyle, false};
    focal.farX = startX + farReach * (focusX - startX);
    focal.farY = startY + farReach * (a - startY);
    return {{
        {a, run, rise, solidStyle},
        focal,
        {a - thirdRayRise, run, rise, solidStyle},
    }};
}

}  // namespace

void computeImageValues()
{
    const ImageValues values =
        imageValues(bench.lensX, bench.objectX, bench.objectHeight, bench.focalLength);
    bench.objectDistance = values.objectDistance;
    bench.imageDistance = values.imageDistance;
    bench.imageHeight = values.imageHeight;
}

BenchPoint imageTip()
{
    const double heightB = bench.imageHeight;
    return {bench.lensX + static_cast<double>(bench.imageDistance),
            bench.axisY + (imageKindNow() == ImageKind::real ? heightB : -heightB)};
}

std::array<PrincipalRay, 3> principalRays()
{
    const ImageKind kind = imageKindNow();
    if (kind == ImageKind::none) return parallelRays();
    const double a = bench.axisY;
    const double b = bench.imageDistance;
    // The tip's depth below the axis: a virtual image stands above it.
    const double heightB = kind == ImageKind::real ? bench.imageHeight : -bench.imageHeight;
    const double run = rightEnd - bench.lensX;
    const double h = focalRayDepth(bench.objectHeight, bench.focalLength, bench.objectDistance);
    // Meeting the lens plane at or beyond the rim (below the axis or, for a virtual image,
    // above it) counts as outside the lens.
    const bool outsideLens = std::fabs(h) >= bench.lensHeight / 2.0;
    std::array<PrincipalRay, 3> rays{{
        {a, run, heightB / b * run, solidStyle},
        {a + h, run, 0, outsideLens ? dashDotStyle : solidStyle},
        {a - thirdRayRise, run, (heightB + thirdRayRise) / b * run, solidStyle},
    }};
    if (kind == ImageKind::virtualImage) {
        for (PrincipalRay& ray : rays) {
            ray.tracedBack = true;
            ray.backX = bench.lensX + b;
            ray.backY = ray.lensY + ray.rise / ray.run * b;
        }
    }
    return rays;
}

void drawVirtualImage()
{
    computeImageValues();
    if (imageKindNow() == ImageKind::virtualImage)
        drawImageFigure(FigurePose::upright, FigureFill::light);
}

void drawImageAndRays()
{
    computeImageValues();
    if (imageKindNow() == ImageKind::real) drawImageFigure(FigurePose::hanging, FigureFill::full);
    drawAxis();
    drawLensPlane();
    for (const PrincipalRay& ray : principalRays())
        drawRay(ray);
}
