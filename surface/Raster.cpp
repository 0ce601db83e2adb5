// The drawing core: coordinate modes, the last point, rounding and the work page canvas.
#include "surface/Raster.h"

#include <cmath>

#include "surface/SurfaceState.h"

namespace raster {

namespace {
constexpr float coordinateLimit = 1073741824.0f;  // 2^30
}

int roundCoordinate(float value)
{
    // Clamping would let NaN through, and converting NaN to int is undefined.
    if (std::isnan(value)) return -static_cast<int>(coordinateLimit);
    float rounded = std::round(value);
    return static_cast<int>(std::clamp(rounded, -coordinateLimit, coordinateLimit));
}

PointPair takePointPair(float x1, float y1, float x2, float y2, int mode)
{
    LastPoint& last = surfaceState().last;
    // Bit 1 goes first because bit 0 builds on the moved first point: mode 3 with last (10, 10)
    // turns (5, 0), (2, 3) into (15, 10), (17, 13).
    if (mode & 2) {
        x1 += last.x;
        y1 += last.y;
    }
    if (mode & 1) {
        x2 += x1;
        y2 += y1;
    }
    last = {x2, y2};
    return {roundPoint(x1, y1), roundPoint(x2, y2)};
}

Point takePoint(float x, float y, int mode)
{
    LastPoint& last = surfaceState().last;
    if (mode & 1) {
        x += last.x;
        y += last.y;
    }
    // Kept unrounded so that small relative steps add up: three of 0.4 from 0 end on pixel 1.
    last = {x, y};
    return roundPoint(x, y);
}

Canvas workCanvas()
{
    SurfaceState& s = surfaceState();
    // A work index outside the pages gives null pixels, which drawLine and putImage test before
    // drawing.
    if (s.work < 0 || s.work >= static_cast<int>(s.pages.size())) return {};
    if (s.work == s.visible) s.visibleDirty = true;
    return {s.pages[s.work].data(), s.width, s.height};
}

}  // namespace raster
