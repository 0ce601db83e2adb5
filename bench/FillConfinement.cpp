// The strict point-in-polygon test behind the fill rule, in exact integer arithmetic.
#include "bench/FillConfinement.h"

#include <algorithm>
#include <cstdint>

#include "surface/Surface.h"

namespace {

std::int64_t cross(Pixel a, Pixel b, Pixel p)
{
    return static_cast<std::int64_t>(b.x - a.x) * (p.y - a.y)
           - static_cast<std::int64_t>(b.y - a.y) * (p.x - a.x);
}

bool onSegment(Pixel a, Pixel b, Pixel p)
{
    return cross(a, b, p) == 0 && std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x)
           && std::min(a.y, b.y) <= p.y && p.y <= std::max(a.y, b.y);
}

// Whether the ray from p towards +x crosses the edge a-b; half-open in y so that a vertex
// on the ray is counted once.
bool rayCrosses(Pixel a, Pixel b, Pixel p)
{
    if ((a.y > p.y) == (b.y > p.y))
        return false;
    const std::int64_t side = cross(a, b, p);
    return b.y > a.y ? side > 0 : side < 0;
}

}  // namespace

OutlineCorners outlineCorners(const Outline& strokes)
{
    OutlineCorners ring;
    for (const FloatPoint& point : outlinePoints(strokes))
        ring.push_back({pixelCoordinate(point.x), pixelCoordinate(point.y)});
    return ring;
}

bool strictlyInside(std::span<const Pixel> ring, Pixel point)
{
    if (ring.size() < 3)
        return false;
    bool inside = false;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const Pixel a = ring[i];
        const Pixel b = ring[(i + 1) % ring.size()];
        if (onSegment(a, b, point))
            return false;
        if (rayCrosses(a, b, point))
            inside = !inside;
    }
    return inside;
}

bool fillConfined(const Outline& strokes, const FillCall& fill)
{
    return strictlyInside(outlineCorners(strokes), seedPixel(fill, outlinePoints(strokes).back()));
}
